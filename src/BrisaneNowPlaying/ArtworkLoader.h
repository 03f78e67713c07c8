#pragma once

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QObject>
#include <QUrl>

#include <functional>
#include <optional>

// A local artwork file, at most the artwork limit; none when it is missing, empty or larger.
std::optional<QByteArray> readArtworkFile(const QString& path);

// Loads cover art named by a player: file:// from the disk, https:// over the network, each at
// most the artwork limit and, over the network, within a time limit. Anything else gives none.
class ArtworkLoader : public QObject {
    Q_OBJECT

public:
    using Done = std::function<void(const std::optional<QByteArray>&)>;

    explicit ArtworkLoader(QObject* parent = nullptr);

    // `done` runs once, possibly before load returns.
    void load(const QUrl& url, Done done);

private:
    void download(const QUrl& url, Done done);

    QNetworkAccessManager m_network;
};

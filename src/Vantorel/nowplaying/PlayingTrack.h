#pragma once

#include "NowPlayingService.h"

#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

// The current track of a now-playing service as the views read it: its texts and flags, the
// name of the application it comes from, its artwork decoded once per track off the main thread,
// and the player commands. Follows whichever service the model runs; main thread only.
class PlayingTrack : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The now-playing model owns the shown track")
    Q_PROPERTY(bool present READ present NOTIFY changed FINAL)
    Q_PROPERTY(QString title READ title NOTIFY changed FINAL)
    Q_PROPERTY(QString artist READ artist NOTIFY changed FINAL)
    Q_PROPERTY(QString album READ album NOTIFY changed FINAL)
    Q_PROPERTY(bool playing READ playing NOTIFY changed FINAL)
    Q_PROPERTY(bool prohibitsSkip READ prohibitsSkip NOTIFY changed FINAL)
    Q_PROPERTY(QString appName READ appName NOTIFY changed FINAL)
    Q_PROPERTY(bool permissionDenied READ permissionDenied NOTIFY changed FINAL)
    Q_PROPERTY(bool hasArtwork READ hasArtwork NOTIFY artworkChanged FINAL)

public:
    // The desktop entry Name of an application id; none when it has no entry.
    using ApplicationNames = std::function<std::optional<QString>(const QString& id)>;

    explicit PlayingTrack(ApplicationNames names, QObject* parent = nullptr);

    // Shows the track of `service` from now on; none shows nothing.
    void follow(NowPlayingService* service);

    const std::optional<NowPlayingTrack>& track() const { return m_track; }
    bool present() const { return m_track.has_value(); }
    QString title() const;
    QString artist() const;
    QString album() const;
    bool playing() const;
    bool prohibitsSkip() const;
    QString appName() const { return m_appName; }
    bool permissionDenied() const;
    bool hasArtwork() const { return !m_artwork.isNull(); }
    // The decoded cover at its own size; null without one.
    const QImage& artwork() const { return m_artwork; }
    // How many times the artwork bytes were decoded.
    int decodes() const { return m_decodes; }

    // At the instant `at` (seconds since 1970).
    Q_INVOKABLE double fraction(double at) const;
    Q_INVOKABLE QString elapsedText(double at) const;
    Q_INVOKABLE QString remainingText(double at) const;
    Q_INVOKABLE QString subtitle(const QStringList& parts) const;

    Q_INVOKABLE void toggle();
    Q_INVOKABLE void next();
    Q_INVOKABLE void previous();

signals:
    void changed();
    void artworkChanged();

private:
    void refresh();
    void decodeArtwork(const std::optional<QByteArray>& bytes);
    void send(NowPlayingService::Command command);

    const ApplicationNames m_names;
    QPointer<NowPlayingService> m_service;
    std::optional<NowPlayingTrack> m_track;
    std::optional<QString> m_source;
    QString m_appName;
    std::optional<QByteArray> m_artworkBytes;
    QImage m_artwork;
    // Raised by every new artwork, so a decode that finishes late is dropped.
    quint64 m_artworkGeneration = 0;
    int m_decodes = 0;
};

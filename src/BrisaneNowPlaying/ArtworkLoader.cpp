/*
 * Fetches cover art as raw bytes, from a local file on the spot or over https without blocking,
 * and answers with the bytes or with nothing. A file URL is answered inside load, while a download
 * is answered when its reply finishes. Both paths hold to mprisArtworkLimit.
 */
#include "ArtworkLoader.h"

#include "MprisPlayers.h"

#include <QFile>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace {

constexpr int downloadTimeoutMs = 5000;

} // namespace

std::optional<QByteArray> readArtworkFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Read one byte past the limit so that an oversized file is noticed without reading it all.
    QByteArray bytes = file.read(mprisArtworkLimit + 1);
    if (bytes.isEmpty() || bytes.size() > mprisArtworkLimit)
        return std::nullopt;
    return bytes;
}

ArtworkLoader::ArtworkLoader(QObject* parent)
    : QObject(parent) {}

void ArtworkLoader::load(const QUrl& url, Done done) {
    if (url.isLocalFile())
        done(readArtworkFile(url.toLocalFile()));
    else if (url.scheme() == QStringLiteral("https"))
        download(url, std::move(done));
    else
        done(std::nullopt);
}

void ArtworkLoader::download(const QUrl& url, Done done) {
    QNetworkRequest request(url);
    request.setTransferTimeout(downloadTimeoutMs);
    QNetworkReply* reply = m_network.get(request);
    // The total is -1 while the server gives no length, so then only the received count can trip
    // the limit. Aborting finishes the reply with an error, which makes the handler below answer
    // none.
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64 total) {
        if (received > mprisArtworkLimit || total > mprisArtworkLimit)
            reply->abort();
    });
    connect(reply, &QNetworkReply::finished, this, [reply, done = std::move(done)] {
        reply->deleteLater();
        // A reply without a status converts to 0 and is refused like any other status but 200.
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (reply->error() != QNetworkReply::NoError || status != 200) {
            done(std::nullopt);
            return;
        }
        const QByteArray body = reply->readAll();
        done(body.size() > mprisArtworkLimit ? std::nullopt : std::optional<QByteArray>(body));
    });
}

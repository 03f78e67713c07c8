/*
 * Follows the media player inside an event loop and prints a line when what is shown differs from
 * the line before. Both signals of the service run the same closure, which builds the JSON,
 * compares it without the position, prints it and counts. The loop ends once the count is reached;
 * without a count nothing here ends it.
 */
#include "PrintNowPlaying.h"

#include "DesktopPlatform.h"
#include "EventLoopClock.h"
#include "ModeArguments.h"
#include "NowPlayingService.h"

#include <QEventLoop>
#include <QJsonDocument>

#include <cstdio>

namespace {

// Shared by the writer and the comparison below, which must remove the very key that was written.
const QString positionKey = QStringLiteral("position");

} // namespace

// The keys are the same for every track: an unknown source is null, and missing artwork counts 0
// bytes. Artwork is given by its size, not its content.
QJsonObject nowPlayingJson(const NowPlayingTrack& track, double now) {
    const std::optional<QString> source = track.sourceBundle();
    return {{QStringLiteral("title"), track.title},
            {QStringLiteral("artist"), track.artist},
            {QStringLiteral("album"), track.album},
            {QStringLiteral("playing"), track.playing},
            {QStringLiteral("duration"), track.duration},
            {positionKey, track.position(now)},
            {QStringLiteral("source"), source ? QJsonValue(*source) : QJsonValue()},
            {QStringLiteral("artworkBytes"), track.artworkData ? track.artworkData->size() : 0}};
}

int printNowPlaying(const QStringList& arguments) {
    const auto invocation =
        ModeArguments::parseFor(arguments, ModeArguments::Mode::printNowPlaying);
    if (!invocation)
        return 2;
    const std::optional<quint64> count = invocation->count;
    std::optional<QCoreApplication> application;
    ModeArguments::ensureApplication(application);

    QEventLoop loop;
    EventLoopClock clock;
    NowPlayingService service(clock, DesktopPlatform::nowPlayingAdapter());
    quint64 printed = 0;
    // The shown track without its position, which moves on every line of a playing track.
    std::optional<QJsonValue> last;
    const auto show = [&] {
        const std::optional<NowPlayingTrack>& track = service.track();
        const QJsonValue shown = service.isVisible() && track
                                     ? QJsonValue(nowPlayingJson(*track, clock.wallTime()))
                                     : QJsonValue();
        QJsonValue compared = shown;
        if (shown.isObject()) {
            // A copy loses the position; `shown` keeps it for printing.
            QJsonObject object = shown.toObject();
            object.remove(positionKey);
            compared = object;
        }
        // Empty at first, `last` differs even from null, so the first call prints whatever it
        // finds. Afterwards a position going from 10 to 11 prints nothing, while a pause changes
        // "playing" and does.
        if (last == compared)
            return;
        last = compared;
        ModeArguments::printLine(
            shown.isObject() ? QJsonDocument(shown.toObject()).toJson(QJsonDocument::Compact)
                             : QByteArray("null"));
        // Lines are counted only under --count: with 2, the second line makes `printed` 2 and ends
        // the loop.
        if (count && ++printed >= *count)
            loop.quit();
    };
    QObject::connect(&service, &NowPlayingService::trackChanged, &loop, show);
    QObject::connect(&service, &NowPlayingService::visibilityChanged, &loop, show);
    // Follows the connections, so that no signal it gives rise to is missed.
    service.setNotchEnabled(true);
    loop.exec();
    // Stopped while the locals that `show` refers to still exist.
    service.stop();
    return 0;
}

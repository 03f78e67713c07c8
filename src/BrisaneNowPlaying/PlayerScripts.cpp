/*
 * Asks the scriptable players over MPRIS who is running and what they play, and passes commands to
 * them. Reading blocks its thread until the reply or the time limit, while a command returns at
 * once and reports through a callback. Failed reads come back as ordinary answers without items,
 * so callers need no separate error path.
 */
#include "PlayerScripts.h"

#include "ArtworkLoader.h"
#include "BusCalls.h"
#include "MprisPlayers.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>

namespace PlayerScripts {

namespace {

// Counts per call: two silent players read one after the other take about four seconds.
constexpr int timeoutMs = 2000;

} // namespace

QList<QString> running(const QDBusConnection& bus) {
    QList<QString> players;
    // Null when the bus is not connected, which then counts as no player running.
    const QDBusConnectionInterface* daemon = bus.interface();
    if (!daemon)
        return players;
    for (const QString& player : ScriptablePlayers::all()) {
        if (daemon->isServiceRegistered(ScriptablePlayers::busName(player)))
            players.append(player);
    }
    return players;
}

ScriptablePlayers::Answer read(const QDBusConnection& bus, const QString& player) {
    QDBusMessage call =
        QDBusMessage::createMethodCall(ScriptablePlayers::busName(player), Mpris::path,
                                       Mpris::propertiesInterface, QStringLiteral("GetAll"));
    call << Mpris::playerInterface;
    const QDBusMessage reply = bus.call(call, QDBus::Block, timeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return {player, {}, true};
    const QVariantMap properties = plainProperties(reply.arguments().constFirst());
    const MprisPlayer mpris{ScriptablePlayers::busName(player), properties};
    // Rhythmbox hands its cover over as a local file; Spotify's address is fetched later.
    std::optional<QByteArray> cover;
    // A missing, empty or oversized file just leaves the cover out; the other properties are still
    // answered.
    if (player != ScriptablePlayers::spotify && mpris.artUrl().isLocalFile())
        cover = readArtworkFile(mpris.artUrl().toLocalFile());
    return {player, ScriptablePlayers::answerItems(player, properties, cover)};
}

void command(const QDBusConnection& bus, const QString& player, int command, QObject* context,
             std::function<void()> done) {
    const std::optional<QString> method = mprisCommandMethod(command);
    // An unknown number sends nothing, but done still runs, here before command returns.
    if (!method) {
        done();
        return;
    }
    // The reply's content is ignored, so done runs after a success, an error or a timeout alike.
    callAsync(bus,
              QDBusMessage::createMethodCall(ScriptablePlayers::busName(player), Mpris::path,
                                             Mpris::playerInterface, *method),
              timeoutMs, context, [done = std::move(done)](const QDBusMessage&) { done(); });
}

} // namespace PlayerScripts

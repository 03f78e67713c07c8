/*
 * Performs one command with blocking calls, so it needs no running event loop. The number is
 * mapped to a method name, the players are read into a temporary list, and the method is called on
 * the one that list names as current. Each way to fail returns its own text.
 */
#include "SendCommand.h"

#include "BusCalls.h"
#include "MprisPlayers.h"

namespace {

// Counts for one call: two stalled players take about 2 s before the command is sent.
constexpr int timeoutMs = 1000;

// Each player's state, asked one by one: a player that stalls costs its time limit, no more.
MprisPlayers readPlayers(const QDBusConnection& bus) {
    MprisPlayers players;
    const QDBusMessage list =
        bus.call(QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
                                                QStringLiteral("/org/freedesktop/DBus"),
                                                QStringLiteral("org.freedesktop.DBus"),
                                                QStringLiteral("ListNames")),
                 QDBus::Block, timeoutMs);
    if (list.arguments().isEmpty())
        return players;
    QStringList names = list.arguments().constFirst().toStringList();
    // ListNames promises no order; sorting enters the same players in the same order on each run.
    names.sort();
    for (const QString& name : std::as_const(names)) {
        if (!MprisPlayers::isPlayerName(name))
            continue;
        // Entered before its properties are read, so a player that does not answer is still in the
        // list.
        players.appear(name);
        QDBusMessage call = QDBusMessage::createMethodCall(
            name, Mpris::path, Mpris::propertiesInterface, QStringLiteral("GetAll"));
        call << Mpris::playerInterface;
        const QDBusMessage reply = bus.call(call, QDBus::Block, timeoutMs);
        if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty())
            players.update(name, plainProperties(reply.arguments().constFirst()));
    }
    return players;
}

} // namespace

QString sendCommand(const QDBusConnection& bus, int command) {
    // Looked up first, so an unknown number costs no bus call.
    const std::optional<QString> method = mprisCommandMethod(command);
    if (!method)
        return QStringLiteral("unknown command %1 (2 play/pause, 4 next, 5 previous)").arg(command);
    const MprisPlayers players = readPlayers(bus);
    const MprisPlayer* player = players.current();
    if (!player)
        return QStringLiteral("no media player is playing or paused");
    const QDBusMessage reply =
        bus.call(QDBusMessage::createMethodCall(player->busName, Mpris::path,
                                                Mpris::playerInterface, *method),
                 QDBus::Block, timeoutMs);
    // QtDBus reports a timeout as an error message too, so a player that does not answer in time
    // also ends up here.
    if (reply.type() == QDBusMessage::ErrorMessage)
        return QStringLiteral("%1 refused %2: %3")
            .arg(player->busName, *method, reply.errorMessage());
    return {};
}

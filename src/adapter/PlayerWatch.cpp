/*
 * Keeps the list of players and their owners in step with the bus. Names come from one initial
 * listing and from NameOwnerChanged, and both ways lead to appear(), which records the owner and
 * fetches the properties of two interfaces. Later signals carry the sender's unique name, which
 * m_owners maps back to player names. changed() follows the updates, so a listener can read the
 * new state from players().
 */
#include "PlayerWatch.h"

#include "BusCalls.h"

namespace {

const QString busService = QStringLiteral("org.freedesktop.DBus");
const QString busPath = QStringLiteral("/org/freedesktop/DBus");
constexpr int busTimeoutMs = 1000;
constexpr int playerTimeoutMs = 1000;

QDBusMessage busCall(const QString& method) {
    return QDBusMessage::createMethodCall(busService, busPath, busService, method);
}

} // namespace

PlayerWatch::PlayerWatch(const QDBusConnection& bus, QObject* parent)
    : QObject(parent)
    , m_bus(bus) {
    // Subscribed before the names are listed, so a player that starts in between is not missed.
    m_bus.connect(busService, busPath, busService, QStringLiteral("NameOwnerChanged"), this,
                  SLOT(nameOwnerChanged(QString, QString, QString)));
    // The empty service matches any sender; the handler sorts the senders out through m_owners.
    m_bus.connect(QString(), Mpris::path, Mpris::propertiesInterface,
                  QStringLiteral("PropertiesChanged"), this, SLOT(propertiesChanged(QDBusMessage)));
    m_bus.connect(QString(), Mpris::path, Mpris::playerInterface, QStringLiteral("Seeked"), this,
                  SLOT(playerSeeked(QDBusMessage)));
    listPlayers();
}

void PlayerWatch::listPlayers() {
    callAsync(m_bus, busCall(QStringLiteral("ListNames")), busTimeoutMs, this,
              [this](const QDBusMessage& reply) {
                  if (reply.arguments().isEmpty())
                      return;
                  for (const QString& name : reply.arguments().constFirst().toStringList()) {
                      // A name in m_owners was already reported by NameOwnerChanged while the list
                      // was on its way.
                      if (!MprisPlayers::isPlayerName(name) || m_owners.contains(name))
                          continue;
                      QDBusMessage owner = busCall(QStringLiteral("GetNameOwner"));
                      owner << name;
                      callAsync(
                          m_bus, owner, busTimeoutMs, this,
                          [this, name](const QDBusMessage& ownerReply) {
                              // Checked again because NameOwnerChanged may have recorded a newer
                              // owner during this call, which the reply must not overwrite.
                              if (!ownerReply.arguments().isEmpty() && !m_owners.contains(name))
                                  appear(name, ownerReply.arguments().constFirst().toString());
                          });
                  }
              });
}

void PlayerWatch::nameOwnerChanged(const QString& name, const QString&, const QString& newOwner) {
    if (!MprisPlayers::isPlayerName(name))
        return;
    // An empty new owner means the name was released. Otherwise the name is new or has passed to
    // another connection, and appear() replaces the owner and reads the properties afresh.
    if (newOwner.isEmpty()) {
        m_owners.remove(name);
        m_players.vanish(name);
        emit changed();
    } else {
        appear(name, newOwner);
    }
}

void PlayerWatch::appear(const QString& busName, const QString& owner) {
    m_owners.insert(busName, owner);
    m_players.appear(busName);
    fetch(busName, Mpris::rootInterface);
    fetch(busName, Mpris::playerInterface);
    // Emitted before the replies arrive, so listeners may first see the player without properties;
    // each usable reply emits it again.
    emit changed();
}

void PlayerWatch::fetch(const QString& busName, const QString& interface) {
    QDBusMessage call = QDBusMessage::createMethodCall(
        busName, Mpris::path, Mpris::propertiesInterface, QStringLiteral("GetAll"));
    call << interface;
    callAsync(m_bus, call, playerTimeoutMs, this, [this, busName](const QDBusMessage& reply) {
        // A failed read leaves the properties as they were.
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
            return;
        m_players.update(busName, plainProperties(reply.arguments().constFirst()));
        emit changed();
    });
}

// One connection may own several player names, so a signal from ":1.42" can concern two entries,
// and both are returned.
QStringList PlayerWatch::namesOwnedBy(const QString& owner) const {
    QStringList names;
    for (auto it = m_owners.cbegin(); it != m_owners.cend(); ++it) {
        if (it.value() == owner)
            names.append(it.key());
    }
    return names;
}

void PlayerWatch::propertiesChanged(const QDBusMessage& message) {
    const QVariantList arguments = message.arguments();
    // The arguments are the interface, the changed values and the names of invalidated properties;
    // the last is treated as optional.
    if (arguments.size() < 2)
        return;
    const QString interface = arguments.at(0).toString();
    if (interface != Mpris::rootInterface && interface != Mpris::playerInterface)
        return;
    const QVariantMap changedProperties = plainProperties(arguments.at(1));
    const bool invalidated = arguments.size() > 2 && !arguments.at(2).toStringList().isEmpty();
    const QStringList names = namesOwnedBy(message.service());
    for (const QString& name : names) {
        m_players.update(name, changedProperties);
        // Invalidated properties come without their values: read them again.
        if (invalidated)
            fetch(name, interface);
    }
    if (!names.isEmpty())
        emit changed();
}

void PlayerWatch::playerSeeked(const QDBusMessage& message) {
    for (const QString& name : namesOwnedBy(message.service()))
        emit seeked(name);
}

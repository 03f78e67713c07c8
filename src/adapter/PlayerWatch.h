#pragma once

#include "MprisPlayers.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QHash>
#include <QObject>

// Follows every MPRIS player on a bus: names appearing and vanishing, their properties and seeks.
// Every call is asynchronous with a time limit, so a player that stalls only delays itself.
class PlayerWatch : public QObject {
    Q_OBJECT

public:
    explicit PlayerWatch(const QDBusConnection& bus, QObject* parent = nullptr);

    const MprisPlayers& players() const { return m_players; }
    const QDBusConnection& bus() const { return m_bus; }

signals:
    void changed();
    void seeked(const QString& busName);

private slots:
    void nameOwnerChanged(const QString& name, const QString& oldOwner, const QString& newOwner);
    void propertiesChanged(const QDBusMessage& message);
    void playerSeeked(const QDBusMessage& message);

private:
    void listPlayers();
    void appear(const QString& busName, const QString& owner);
    void fetch(const QString& busName, const QString& interface);
    QStringList namesOwnedBy(const QString& owner) const;

    QDBusConnection m_bus;
    MprisPlayers m_players;
    // Signals come from the owner's unique name; players are known by their well-known names.
    QHash<QString, QString> m_owners;
};

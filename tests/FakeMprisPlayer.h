#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QStringList>
#include <QVariantMap>

// An MPRIS player played by the test process on a bus connection of its own. It answers property
// reads from its map and records every other method it is asked to perform; a stalled one takes
// every call and never answers.
class FakeMprisPlayer : public QDBusVirtualObject {
public:
    FakeMprisPlayer(const QString& busName, QVariantMap properties, bool answers = true)
        : m_connection(QDBusConnection::connectToBus(QDBusConnection::SessionBus, busName))
        , m_busName(busName)
        , m_properties(std::move(properties))
        , m_answers(answers) {}
    ~FakeMprisPlayer() override { QDBusConnection::disconnectFromBus(m_busName); }

    bool publish() {
        return m_connection.registerVirtualObject(QStringLiteral("/org/mpris/MediaPlayer2"),
                                                  this) &&
               m_connection.registerService(m_busName);
    }
    int calls() const { return m_calls; }
    // Calls from one bus connection (its unique name): other programs on the bus may ask too.
    int callsFrom(const QString& sender) const { return m_senders.count(sender); }
    const QStringList& performed() const { return m_performed; }
    void setProperty(const QString& name, const QVariant& value) { m_properties[name] = value; }

    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        ++m_calls;
        m_senders.append(message.service());
        if (!m_answers)
            return true;
        if (message.member() == QStringLiteral("GetAll")) {
            connection.send(message.createReply(QVariant::fromValue(m_properties)));
        } else if (message.member() == QStringLiteral("Get")) {
            const QString name = message.arguments().value(1).toString();
            connection.send(m_properties.contains(name)
                                ? message.createReply(
                                      QVariant::fromValue(QDBusVariant(m_properties.value(name))))
                                : message.createErrorReply(QDBusError::InvalidArgs, name));
        } else {
            m_performed.append(message.member());
            connection.send(message.createReply());
        }
        return true;
    }

private:
    QDBusConnection m_connection;
    QString m_busName;
    QVariantMap m_properties;
    bool m_answers;
    int m_calls = 0;
    QStringList m_senders;
    QStringList m_performed;
};

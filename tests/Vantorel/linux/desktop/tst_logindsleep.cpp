/*
 * Checks that LogindSleep turns logind's PrepareForSleep signal into the sleeping and woke
 * signals, and that it listens to the owner of logind's bus name alone. initTestCase() opens a
 * second connection to the session bus and claims that name, so the cases can speak as logind
 * while LogindSleep listens on the shared sessionBus() connection. Both cases need that second
 * connection, which stays open until cleanupTestCase().
 */
#include "LogindSleep.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QSignalSpy>
#include <QTest>

namespace {

// The single argument is true just before the machine sleeps and false once it has woken.
QDBusMessage prepareForSleep(bool start) {
    QDBusMessage signal = QDBusMessage::createSignal(
        "/org/freedesktop/login1", "org.freedesktop.login1.Manager", "PrepareForSleep");
    signal << start;
    return signal;
}

} // namespace

// logind is played on the private session bus by a connection that owns its name.
class LogindSleepTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void reportsSleepAndWake();
    void ignoresOtherSenders();
    void cleanupTestCase();

private:
    std::optional<QDBusConnection> m_logind;
};

void LogindSleepTest::initTestCase() {
    if (!QDBusConnection::sessionBus().isConnected())
        QSKIP("needs a session bus (the test script runs one)");
    m_logind = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "logind");
    QVERIFY(m_logind->isConnected());
    QVERIFY(m_logind->registerService("org.freedesktop.login1"));
}

void LogindSleepTest::cleanupTestCase() {
    // Empty when initTestCase() skipped before it connected.
    if (m_logind)
        QDBusConnection::disconnectFromBus("logind");
}

void LogindSleepTest::reportsSleepAndWake() {
    LogindSleep sleep(QDBusConnection::sessionBus());
    QSignalSpy sleeping(&sleep, &SleepSource::sleeping);
    QSignalSpy woke(&sleep, &SleepSource::woke);

    QVERIFY(m_logind->send(prepareForSleep(true)));
    QTRY_COMPARE(sleeping.count(), 1);
    QCOMPARE(woke.count(), 0);
    QVERIFY(m_logind->send(prepareForSleep(false)));
    QTRY_COMPARE(woke.count(), 1);
    QCOMPARE(sleeping.count(), 1);
}

void LogindSleepTest::ignoresOtherSenders() {
    LogindSleep sleep(QDBusConnection::sessionBus());
    QSignalSpy sleeping(&sleep, &SleepSource::sleeping);
    QDBusConnection stranger = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "other");
    QVERIFY(stranger.send(prepareForSleep(true)));
    // A signal from logind after it proves the stranger's went by unheard.
    QVERIFY(m_logind->send(prepareForSleep(true)));
    QTRY_COMPARE(sleeping.count(), 1);
    // The comparison above passes as soon as the count reaches 1, so this wait gives a late second
    // signal time to spoil it.
    QTest::qWait(100);
    QCOMPARE(sleeping.count(), 1);
    QDBusConnection::disconnectFromBus("other");
}

QTEST_GUILESS_MAIN(LogindSleepTest)
#include "tst_logindsleep.moc"

/*
 * Covers three decisions behind running a single instance, using fixed input in place of live
 * processes. existing() picks the process that was there first from a list of identifiers,
 * startTime() reads the start ticks out of the text of /proc/PID/stat, and session() reduces an
 * environment to something that can be compared, so that two processes can be told to share a
 * desktop session or not.
 */
#include "SingleInstanceDecision.h"

#include <QtTest>

using OptionalPid = std::optional<qint32>;
using OptionalTicks = std::optional<quint64>;

class TestSingleInstanceDecision : public QObject {
    Q_OBJECT
private slots:
    void existing_data() {
        QTest::addColumn<qint32>("current");
        QTest::addColumn<QList<qint32>>("peers");
        QTest::addColumn<OptionalPid>("expected");
        // No value means that this process may go on: it is itself the first usable identifier in
        // the list.
        QTest::newRow("oldest is this process") << 500 << QList<qint32>{500, 600} << OptionalPid();
        QTest::newRow("an older instance runs")
            << 600 << QList<qint32>{500, 600} << OptionalPid(500);
        QTest::newRow("zero skipped") << 600 << QList<qint32>{0, 600} << OptionalPid();
        QTest::newRow("no peers") << 600 << QList<qint32>{} << OptionalPid();
        // -1 and 0 are passed over without ending the search, so 400 is still found behind them.
        QTest::newRow("negatives skipped before an older one")
            << 600 << QList<qint32>{-1, 0, 400, 600} << OptionalPid(400);
        QTest::newRow("only invalid identifiers") << 600 << QList<qint32>{0, -7} << OptionalPid();
        // The current process need not be in the list; 500 counts as the earlier instance all the
        // same.
        QTest::newRow("this process absent from the list")
            << 700 << QList<qint32>{500, 600} << OptionalPid(500);
        // The second 500 must not be taken for another instance.
        QTest::newRow("this process listed twice")
            << 500 << QList<qint32>{500, 500, 600} << OptionalPid();
    }
    void existing() {
        QFETCH(qint32, current);
        QFETCH(QList<qint32>, peers);
        QFETCH(OptionalPid, expected);
        QCOMPARE(SingleInstanceDecision::existing(current, peers), expected);
    }

    void startTime_data() {
        QTest::addColumn<QByteArray>("stat");
        QTest::addColumn<OptionalTicks>("expected");
        // What follows the name in the stat line. The state S is field 3, which makes 987654 field
        // 22, the start time in clock ticks, or the 20th value after the closing parenthesis.
        const QByteArray tail = " S 1 1234 1234 0 -1 4194560 1032 0 0 0 5 3 0 0 20 0 1 0 987654 "
                                "12345678 900 18446744073709551615 1 1 0 0 0 0 0 4096 0 0 0 17 1 0 "
                                "0 0 0 0\n";
        QTest::newRow("plain name") << "4321 (vantorel)" + tail << OptionalTicks(987654);
        QTest::newRow("name with spaces") << "4321 (my tool x)" + tail << OptionalTicks(987654);
        // The name may itself contain spaces, digits and parentheses, so fields can be counted
        // only from the last closing parenthesis. Counting from the first would take "1 2 3 (b))"
        // for fields and land on the wrong value.
        QTest::newRow("name with parentheses and digits")
            << "4321 (a) 1 2 3 (b))" + tail << OptionalTicks(987654);
        QTest::newRow("no closing parenthesis")
            << QByteArray("4321 (vantorel S 1 2 3") << OptionalTicks();
        // Six values follow the name here, far fewer than the 20 needed, so there is no result
        // instead of a read past the end.
        QTest::newRow("cut short")
            << QByteArray("4321 (vantorel) S 1 1234 1234 0 -1") << OptionalTicks();
        // replace() changes the array it is called on, so it works on a copy and leaves the const
        // tail alone.
        QTest::newRow("field not a number")
            << "4321 (v)" + QByteArray(tail).replace(" 987654 ", " x ") << OptionalTicks();
        QTest::newRow("empty") << QByteArray() << OptionalTicks();
    }
    void startTime() {
        QFETCH(QByteArray, stat);
        QFETCH(OptionalTicks, expected);
        QCOMPARE(SingleInstanceDecision::startTime(stat), expected);
    }

    void session_data() {
        QTest::addColumn<QByteArray>("first");
        QTest::addColumn<QByteArray>("second");
        QTest::addColumn<bool>("same");
        // The text of /proc/PID/environ: entries each ended by a NUL.
        const auto environ = [](const QList<QByteArray>& entries) {
            QByteArray text;
            // The last entry gets its NUL too, as in the real file.
            for (const QByteArray& entry : entries)
                text += entry + '\0';
            return text;
        };
        const QByteArray bus = "DBUS_SESSION_BUS_ADDRESS=unix:path=/run/user/1000/bus";
        const QByteArray otherBus = "DBUS_SESSION_BUS_ADDRESS=unix:abstract=/tmp/dbus-x,guid=1";
        // Position in the text and unrelated variables must not matter; DISPLAY and the bus
        // address decide.
        QTest::newRow("same display and bus, other variables differ")
            << environ({"HOME=/a", "DISPLAY=:0", bus}) << environ({bus, "LANG=C", "DISPLAY=:0"})
            << true;
        QTest::newRow("another display")
            << environ({"DISPLAY=:0", bus}) << environ({"DISPLAY=:1", bus}) << false;
        QTest::newRow("another bus")
            << environ({"DISPLAY=:0", bus}) << environ({"DISPLAY=:0", otherBus}) << false;
        // ":1" and "unix:1.0" both name local display 1: "unix" stands for the local host, and
        // ".0" is the screen.
        QTest::newRow("screen number and local host ignored")
            << environ({"DISPLAY=:1", bus}) << environ({"DISPLAY=unix:1.0", bus}) << true;
        // "localhost" is kept as a host, unlike "unix", so the same display number 10 does not
        // make the two equal.
        QTest::newRow("a remote display is not the local one")
            << environ({"DISPLAY=:10", bus}) << environ({"DISPLAY=localhost:10.0", bus}) << false;
        // Variable names must match as a whole. A plain search for "DISPLAY=" would find :1 inside
        // XDISPLAY before the real :0.
        QTest::newRow("a name that only ends like DISPLAY")
            << environ({"XDISPLAY=:1", "DISPLAY=:0"}) << environ({"DISPLAY=:0"}) << true;
        // Two processes without either variable count as the same session, even if one environment
        // is empty.
        QTest::newRow("no display, no bus") << QByteArray() << environ({"PATH=/bin"}) << true;
        QTest::newRow("display set against none")
            << environ({"DISPLAY=:0"}) << QByteArray() << false;
    }
    void session() {
        QFETCH(QByteArray, first);
        QFETCH(QByteArray, second);
        QFETCH(bool, same);
        // Just the equality of the two results is tested, so the form session() gives them can
        // change freely.
        QCOMPARE(SingleInstanceDecision::session(first) == SingleInstanceDecision::session(second),
                 same);
    }
};

QTEST_GUILESS_MAIN(TestSingleInstanceDecision)
#include "tst_singleinstancedecision.moc"

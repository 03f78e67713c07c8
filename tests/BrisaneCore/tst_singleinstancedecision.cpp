/*
 * Checks two functions that help to recognise an already running instance, using tables of inputs
 * and expected results. `existing` gets this process's identifier and a list of peers, and
 * `startTime` gets the text of a Linux process stat record. For both, an empty optional is the
 * expected answer when there is nothing usable to report.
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
        // The expected value is the first positive entry of the list, or nothing when that entry
        // is this process. With 600 and {-1, 0, 400, 600}, -1 and 0 are passed over and 400 is the
        // answer.
        QTest::newRow("oldest is this process") << 500 << QList<qint32>{500, 600} << OptionalPid();
        QTest::newRow("an older instance runs")
            << 600 << QList<qint32>{500, 600} << OptionalPid(500);
        QTest::newRow("zero skipped") << 600 << QList<qint32>{0, 600} << OptionalPid();
        QTest::newRow("no peers") << 600 << QList<qint32>{} << OptionalPid();
        QTest::newRow("negatives skipped before an older one")
            << 600 << QList<qint32>{-1, 0, 400, 600} << OptionalPid(400);
        QTest::newRow("only invalid identifiers") << 600 << QList<qint32>{0, -7} << OptionalPid();
        QTest::newRow("this process absent from the list")
            << 700 << QList<qint32>{500, 600} << OptionalPid(500);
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
        // The start time, 987654, is the twentieth field after the closing parenthesis, which
        // makes it field 22 of the whole record.
        const QByteArray tail = " S 1 1234 1234 0 -1 4194560 1032 0 0 0 5 3 0 0 20 0 1 0 987654 "
                                "12345678 900 18446744073709551615 1 1 0 0 0 0 0 4096 0 0 0 17 1 0 "
                                "0 0 0 0\n";
        QTest::newRow("plain name") << "4321 (vantorel)" + tail << OptionalTicks(987654);
        QTest::newRow("name with spaces") << "4321 (my tool x)" + tail << OptionalTicks(987654);
        // The name itself contains `)`, so the fields have to be counted from the last one.
        // Counted from the first, the twentieth field would be 20 instead of 987654.
        QTest::newRow("name with parentheses and digits")
            << "4321 (a) 1 2 3 (b))" + tail << OptionalTicks(987654);
        QTest::newRow("no closing parenthesis")
            << QByteArray("4321 (vantorel S 1 2 3") << OptionalTicks();
        // Six fields follow the name, too few to reach the start time.
        QTest::newRow("cut short")
            << QByteArray("4321 (vantorel) S 1 1234 1234 0 -1") << OptionalTicks();
        QTest::newRow("field not a number")
            << "4321 (v)" + QByteArray(tail).replace(" 987654 ", " x ") << OptionalTicks();
        QTest::newRow("empty") << QByteArray() << OptionalTicks();
    }
    void startTime() {
        QFETCH(QByteArray, stat);
        QFETCH(OptionalTicks, expected);
        QCOMPARE(SingleInstanceDecision::startTime(stat), expected);
    }
};

QTEST_GUILESS_MAIN(TestSingleInstanceDecision)
#include "tst_singleinstancedecision.moc"

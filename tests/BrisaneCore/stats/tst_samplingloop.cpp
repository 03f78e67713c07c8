#include "ManualClock.h"
#include "SamplingLoop.h"

#include <QtTest>

namespace {

// A loop whose ticks and ends are only recorded, on a clock a quarter past a whole second.
struct Recorded {
    ManualClock clock;
    QList<qint64> ticked;
    QList<qint64> tickedAt;
    QList<qint64> ended;
    SamplingLoop loop{clock,
                      [this](qint64 token) {
                          ticked.append(token);
                          tickedAt.append(clock.now);
                      },
                      [this](qint64 token) { ended.append(token); }};

    Recorded() { clock.wallOffset += 0.25; }
};

} // namespace

class TestSamplingLoop : public QObject {
    Q_OBJECT

private slots:
    void sleepsUntilJustAfterTheWholeSecond() {
        Recorded recorded;
        const qint64 token = recorded.loop.launch();
        recorded.loop.sleep(token);
        recorded.clock.advance(749);
        QVERIFY(recorded.ticked.isEmpty());
        recorded.clock.advance(1);
        QCOMPARE(recorded.ticked, QList<qint64>{token});
        // On the second itself the next tick is a whole second away.
        recorded.loop.sleep(token);
        recorded.clock.advance(2000);
        QCOMPARE(recorded.tickedAt, (QList<qint64>{750, 1750}));
        QVERIFY(recorded.ended.isEmpty());
    }

    // A loop started just before a whole second would tick twice inside one publication window,
    // and its first values (nothing measured yet) would never be shown; it waits a second more.
    void neverTicksTwiceInOneWindow() {
        Recorded recorded;
        recorded.clock.wallOffset += 0.734375; // 15.625 ms before a whole second
        const qint64 token = recorded.loop.launch();
        recorded.loop.sleep(token);
        recorded.clock.advance(1015);
        QVERIFY(recorded.ticked.isEmpty());
        recorded.clock.advance(1);
        QCOMPARE(recorded.tickedAt, QList<qint64>{1016});
    }

    void everyLaunchAndCancelIsANewGeneration() {
        Recorded recorded;
        const qint64 first = recorded.loop.launch();
        QVERIFY(recorded.loop.current(first));
        const qint64 second = recorded.loop.launch();
        QVERIFY(!recorded.loop.current(first));
        QVERIFY(recorded.loop.current(second));
        recorded.loop.cancel();
        QVERIFY(!recorded.loop.current(second));
        QVERIFY(recorded.loop.current(recorded.loop.launch()));
    }

    void cancelEndsASleepingLoopNow() {
        Recorded recorded;
        const qint64 token = recorded.loop.launch();
        recorded.loop.sleep(token);
        recorded.loop.cancel();
        QCOMPARE(recorded.ended, QList<qint64>{token});
        QCOMPARE(recorded.clock.pending(), 0);
        recorded.clock.advance(3000);
        QVERIFY(recorded.ticked.isEmpty());
        // A second cancel finds nothing asleep.
        recorded.loop.cancel();
        QCOMPARE(recorded.ended.size(), 1);
    }

    // A loop waiting on its reader is not asleep: it ends when the answer comes and finds its
    // generation gone.
    void cancelledLoopEndsAtItsNextStep() {
        Recorded recorded;
        const qint64 token = recorded.loop.launch();
        recorded.loop.cancel();
        QVERIFY(recorded.ended.isEmpty());
        QVERIFY(!recorded.loop.proceeds(token, true));
        QCOMPARE(recorded.ended, QList<qint64>{token});
    }

    void proceeds_data() {
        QTest::addColumn<bool>("newest");
        QTest::addColumn<bool>("active");
        QTest::addColumn<bool>("expected");
        QTest::newRow("newest and active") << true << true << true;
        QTest::newRow("owner stopped sampling") << true << false << false;
        QTest::newRow("older loop") << false << true << false;
    }
    void proceeds() {
        QFETCH(bool, newest);
        QFETCH(bool, active);
        QFETCH(bool, expected);
        Recorded recorded;
        const qint64 token = recorded.loop.launch();
        if (!newest)
            recorded.loop.launch();
        QCOMPARE(recorded.loop.proceeds(token, active), expected);
        QCOMPARE(recorded.ended, expected ? QList<qint64>{} : QList<qint64>{token});
    }
};

QTEST_GUILESS_MAIN(TestSamplingLoop)
#include "tst_samplingloop.moc"

/*
 * Checks how long the weather waits before its next refresh, in seconds, where an empty result
 * means that no refresh is scheduled. The wait combines the age of the last fetch with a back-off
 * that grows with repeated failures. Failures and successes change the policy object, and delay is
 * then asked with the current time and the state of the view. Times are given as minutes relative
 * to a shared base instant.
 */
#include "BrisaneCore/weather/WeatherSamples.h"
#include "WeatherRefreshPolicy.h"

#include <QtTest>

Q_DECLARE_METATYPE(std::optional<QDateTime>)
Q_DECLARE_METATYPE(std::optional<double>)

class TestWeatherRefreshPolicy : public QObject {
    Q_OBJECT
private slots:
    void delay_data() {
        QTest::addColumn<std::optional<QDateTime>>("fetchedAt");
        QTest::addColumn<std::optional<QDateTime>>("retryAfter");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<bool>("expanded");
        QTest::addColumn<bool>("opening");
        QTest::addColumn<std::optional<double>>("expected");
        const std::optional<QDateTime> never;
        const std::optional<double> none;
        // A negative argument gives a time ahead of base, which the clock-change rows rely on.
        auto ago = [](double m) { return std::optional<QDateTime>(minutes(-m)); };
        auto wait = [](double seconds) { return std::optional<double>(seconds); };

        // A view that is collapsed or hidden gets no wait at all, as distinct from a wait of zero,
        // which means refresh now.
        QTest::newRow("collapsed") << never << never << true << false << false << none;
        QTest::newRow("hidden") << never << never << false << true << true << none;
        QTest::newRow("hidden with stale data")
            << ago(60) << never << false << false << false << none;
        QTest::newRow("no snapshot, no failures")
            << never << never << true << true << false << wait(0);
        // Data is due after 30 minutes, so at 10 minutes old 1200 s remain. Opening the view
        // lowers the threshold to 15 minutes, but data younger than that keeps the full 30-minute
        // schedule.
        QTest::newRow("opening, 10 minutes old")
            << ago(10) << never << true << true << true << wait(1200);
        QTest::newRow("opening, 20 minutes old")
            << ago(20) << never << true << true << true << wait(0);
        QTest::newRow("opening, exactly 15 minutes old")
            << ago(15) << never << true << true << true << wait(0);
        // 14.99 minutes are 899.4 s, leaving 1800 - 899.4 = 900.6.
        QTest::newRow("opening, just under 15 minutes")
            << ago(14.99) << never << true << true << true << wait(900.6);
        QTest::newRow("20 minutes old") << ago(20) << never << true << true << false << wait(600);
        QTest::newRow("just fetched") << ago(0) << never << true << true << false << wait(1800);
        QTest::newRow("overdue") << ago(45) << never << true << true << false << wait(0);
        // The longer of the two waits wins: staleness leaves 60 s, the back-off 240 s.
        QTest::newRow("back-off beyond staleness")
            << ago(29) << std::optional(minutes(4)) << true << true << false << wait(240);
        QTest::newRow("staleness beyond back-off")
            << ago(10) << std::optional(minutes(1)) << true << true << false << wait(1200);
        QTest::newRow("back-off without snapshot")
            << never << std::optional(minutes(2)) << true << true << true << wait(120);
        QTest::newRow("back-off over")
            << never << std::optional(minutes(-1)) << true << true << false << wait(0);
        // At 20 minutes old, opening alone would refresh at once; the 16-minute back-off still
        // holds it for 960 s.
        QTest::newRow("back-off holds an opening refresh")
            << ago(20) << std::optional(minutes(16)) << true << true << true << wait(960);
        // A clock set back after a fetch or failure must not stall the refresh by the jump.
        QTest::newRow("fetched in the future")
            << ago(-3 * 24 * 60) << never << true << true << false << wait(1800);
        QTest::newRow("fetched in the future, opening")
            << ago(-60) << never << true << true << true << wait(1800);
        QTest::newRow("retry far in the future")
            << never << std::optional(minutes(24 * 60)) << true << true << false << wait(1800);
        // The optional is filled but holds an invalid time, which must count as no fetch.
        QTest::newRow("invalid fetch time reads as none")
            << std::optional(QDateTime()) << never << true << true << false << wait(0);
    }
    void delay() {
        QFETCH(std::optional<QDateTime>, fetchedAt);
        QFETCH(std::optional<QDateTime>, retryAfter);
        QFETCH(bool, visible);
        QFETCH(bool, expanded);
        QFETCH(bool, opening);
        QFETCH(std::optional<double>, expected);
        WeatherRefreshPolicy policy;
        policy.retryAfter = retryAfter;
        const std::optional<double> d = policy.delay(base, fetchedAt, visible, expanded, opening);
        // QCOMPARE leaves the function on a mismatch, so past this line both optionals are filled
        // or both are empty, and the dereferences below are valid.
        QCOMPARE(d.has_value(), expected.has_value());
        if (d)
            QVERIFY2(qAbs(*d - *expected) < 1e-6, qPrintable(QString::number(*d)));
    }

    void backOff() {
        WeatherRefreshPolicy policy;
        QCOMPARE(policy, WeatherRefreshPolicy());
        // The wait starts at 60 s and doubles with each failure up to the fifth, 60 × 2^4 = 960,
        // where both the counter and the wait stop growing.
        const QList<int> waits{60, 120, 240, 480, 960, 960, 960, 960};
        for (qsizetype index = 0; index < waits.size(); ++index) {
            // Failures lie 100 minutes apart, well past the longest back-off, which shows that
            // elapsed time alone does not reset the count.
            const QDateTime t = minutes(100 * index);
            policy.failed(t);
            QCOMPARE(policy.failures, std::min(int(index) + 1, 5));
            QVERIFY(policy.retryAfter);
            QCOMPARE(t.secsTo(*policy.retryAfter), waits[index]);
            QCOMPARE(policy.delay(t, std::nullopt, true, true, false), double(waits[index]));
        }
        // A success clears both the count and the retry time, so the next failure starts again at
        // 60 s instead of 960 s.
        policy.succeeded();
        QCOMPARE(policy.failures, 0);
        QCOMPARE(policy.retryAfter, std::optional<QDateTime>());
        QCOMPARE(policy.delay(base, std::nullopt, true, true, false), 0.0);
        policy.failed(base);
        QCOMPARE(base.secsTo(*policy.retryAfter), 60);
    }

    // Three failures wait 240 s, but a fresh snapshot waits its 30 minutes anyway.
    void stalenessDominatesShortBackOff() {
        WeatherRefreshPolicy policy;
        // Failures at the same instant still count separately: 60, 120, then 240 s, each measured
        // from base and not added up.
        for (int i = 0; i < 3; ++i)
            policy.failed(base);
        QCOMPARE(*policy.retryAfter, base.addSecs(240));
        QCOMPARE(policy.delay(base, base, true, true, false), 1800.0);
        // At 29 minutes old only 60 s of freshness remain, so the back-off takes over.
        QCOMPARE(policy.delay(base, minutes(-29), true, true, false), 240.0);
    }
};

QTEST_GUILESS_MAIN(TestWeatherRefreshPolicy)
#include "tst_weatherrefreshpolicy.moc"

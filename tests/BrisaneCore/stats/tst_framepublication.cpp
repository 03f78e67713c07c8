/*
 * Drives a FramePublication with a hand-moved clock and checks when batches of updates are applied
 * and what they hold. Updates made by update() add a label to m_ran when run; the callback
 * installed in init() runs a batch, then files its labels in m_batches and its time in
 * m_appliedAt, at matching indexes. Tests enqueue, advance the clock and read those lists. Times
 * count from m_start, so a test that measures a later enqueue calls restartClock() just before it.
 */
#include "FramePublication.h"
#include "ManualClock.h"

#include <QtTest>

#include <memory>

using Source = FramePublication::Source;

namespace {
// The window is 20 ms on the clock; the clock moves only when the test moves it, so a window
// that closes early or late shows as a batch at the wrong millisecond.
constexpr qint64 window = FramePublication::windowMilliseconds;
constexpr qint64 quietWait = 80;
} // namespace

class TestFramePublication : public QObject {
    Q_OBJECT

    ManualClock m_clock;
    qint64 m_start = 0;
    // Declared after m_clock, so it is destroyed before the clock it was given.
    std::unique_ptr<FramePublication> m_publication;
    QStringList m_ran;
    QList<QStringList> m_batches;
    QList<qint64> m_appliedAt;

    // The label is captured by value because the returned function runs long after the argument is
    // gone.
    FramePublication::Update update(const QString& label) {
        return [this, label] { m_ran.append(label); };
    }

    void restartClock() { m_start = m_clock.now; }

private slots:
    // Qt Test calls this before each test function and data row. The clock keeps its time from one
    // test to the next, which is why the start is recorded rather than assumed to be zero.
    void init() {
        m_ran.clear();
        m_batches.clear();
        m_appliedAt.clear();
        m_publication = std::make_unique<FramePublication>(
            m_clock, [this](const QList<FramePublication::Update>& updates) {
                // Emptied per batch, so labels of an earlier batch do not show up in this one.
                m_ran.clear();
                for (const auto& each : updates)
                    each();
                // Sorting leaves the order of sources within a batch open; tests check membership
                // alone.
                m_ran.sort();
                m_batches.append(m_ran);
                m_appliedAt.append(m_clock.now - m_start);
            });
        restartClock();
    }

    // The window is the program's promise, written out here rather than taken from the class:
    // updates wait 20 ms, not a millisecond less or more.
    void windowLastsTwentyMilliseconds() {
        m_publication->enqueue(Source::stats, update("stats"));
        m_clock.advance(19);
        QVERIFY(m_batches.isEmpty());
        m_clock.advance(1);
        QCOMPARE(m_batches, QList<QStringList>{QStringList{"stats"}});
        QCOMPARE(m_appliedAt, QList<qint64>{20});
    }

    void newerUpdateReplacesOlderOfSameSource() {
        m_publication->enqueue(Source::stats, update("first"));
        m_clock.advance(5);
        m_publication->enqueue(Source::stats, update("second"));
        QVERIFY(m_batches.isEmpty());
        // The window counts from the first enqueue: 5 + 15 = 20 ms, even though the update that
        // runs is then 15 ms old.
        m_clock.advance(window - 5);
        QCOMPARE(m_batches.size(), 1);
        QCOMPARE(m_batches.first(), QStringList{"second"});
        QCOMPARE(m_appliedAt.first(), window);
        m_clock.advance(quietWait);
        QCOMPARE(m_batches.size(), 1);
    }

    void sourcesInOneWindowApplyTogether() {
        m_publication->enqueue(Source::stats, update("stats"));
        m_clock.advance(10);
        m_publication->enqueue(Source::storage, update("storage"));
        // Storage arrives at 10 ms and waits just 10 more, sharing the window stats opened.
        m_clock.advance(window - 10);
        QCOMPARE(m_batches.size(), 1);
        QCOMPARE(m_batches.first(), (QStringList{"stats", "storage"}));
        QCOMPARE(m_appliedAt.first(), window);
        m_clock.advance(quietWait);
        QCOMPARE(m_batches.size(), 1);
    }

    void removedUpdateNeverRuns_data() {
        QTest::addColumn<bool>("withStorage");
        QTest::addColumn<QList<QStringList>>("expected");
        // An empty list means no batch at all, not a batch with no labels in it.
        QTest::newRow("only source") << false << QList<QStringList>{};
        QTest::newRow("other source still flushes")
            << true << QList<QStringList>{QStringList{"storage"}};
    }
    void removedUpdateNeverRuns() {
        QFETCH(bool, withStorage);
        QFETCH(QList<QStringList>, expected);
        m_publication->enqueue(Source::stats, update("stats"));
        if (withStorage)
            m_publication->enqueue(Source::storage, update("storage"));
        m_publication->remove(Source::stats);
        // Nothing was enqueued for progress; removing it must leave the rest of the batch alone.
        m_publication->remove(Source::progress);
        m_clock.advance(quietWait);
        QCOMPARE(m_batches, expected);
    }

    void cancelInsideWindowRunsNothing() {
        m_publication->enqueue(Source::stats, update("stats"));
        m_publication->enqueue(Source::progress, update("progress"));
        m_clock.advance(5);
        m_publication->cancel();
        // Nothing is left to wake up for.
        QCOMPARE(m_clock.pending(), 0);
        m_clock.advance(quietWait);
        QVERIFY(m_batches.isEmpty());
    }

    // The second enqueue falls inside the cancelled window; if that window were still armed it
    // would flush 10 ms after the second enqueue instead of a full window later.
    void enqueueAfterCancelOpensFreshWindow() {
        m_publication->enqueue(Source::stats, update("old"));
        m_clock.advance(5);
        m_publication->cancel();
        m_clock.advance(5);
        restartClock();
        m_publication->enqueue(Source::stats, update("new"));
        m_clock.advance(window - 1);
        QVERIFY(m_batches.isEmpty());
        m_clock.advance(1);
        QCOMPARE(m_batches.size(), 1);
        QCOMPARE(m_batches.first(), QStringList{"new"});
        QCOMPARE(m_appliedAt.first(), window);
    }

    void flushWithNothingPendingAppliesNothing() {
        m_publication->flush();
        QVERIFY(m_batches.isEmpty());
        m_publication->enqueue(Source::storage, update("storage"));
        m_publication->remove(Source::storage);
        // Here something was enqueued and taken back, which must count as nothing pending for the
        // flush and for the window.
        m_publication->flush();
        m_clock.advance(quietWait);
        QVERIFY(m_batches.isEmpty());
    }

    // As with cancel, the next enqueue falls inside the window the flush closed.
    void flushAppliesNowAndClosesWindow() {
        m_publication->enqueue(Source::progress, update("progress"));
        m_clock.advance(5);
        m_publication->flush();
        QCOMPARE(m_batches, QList<QStringList>{QStringList{"progress"}});
        m_clock.advance(5);
        restartClock();
        // Enqueued at 10 ms on the old count. The closed window would have ended at 20, the new
        // one ends at 30.
        m_publication->enqueue(Source::stats, update("stats"));
        m_clock.advance(window - 1);
        QCOMPARE(m_batches.size(), 1);
        m_clock.advance(1);
        QCOMPARE(m_batches.size(), 2);
        QCOMPARE(m_batches.last(), QStringList{"stats"});
        QCOMPARE(m_appliedAt.last(), window);
        m_clock.advance(quietWait);
        QCOMPARE(m_batches.size(), 2);
    }

    // A producer enqueueing every few milliseconds must still see its batches applied while it
    // keeps going; a window that each enqueue extends would never close.
    void windowIsNotExtendedByLaterEnqueues() {
        int sent = 0;
        // Enqueues at 0, 4, 8 up to 296 ms make 75 in total, five to each 20 ms window, with the
        // newest replacing the four before it.
        while (m_clock.now - m_start < 300) {
            m_publication->enqueue(Source::stats, update(QString::number(++sent)));
            m_clock.advance(4);
        }
        const auto appliedWhileSending = m_batches.size();
        QCOMPARE_GE(appliedWhileSending, 2);
        QCOMPARE(m_appliedAt.first(), window);
        for (qsizetype i = 0; i < m_batches.size(); ++i) {
            QCOMPARE(m_batches.at(i).size(), 1);
            if (i > 0)
                QCOMPARE_GE(m_appliedAt.at(i) - m_appliedAt.at(i - 1), window);
        }
        // Gives a window still open time to close, so the newest update must have arrived.
        m_clock.advance(window);
        QCOMPARE(m_batches.last(), QStringList{QString::number(sent)});
    }

    void updateEnqueuedWhileApplyingOpensNewWindow() {
        m_publication->enqueue(Source::stats, [this] {
            m_ran.append("stats");
            // Must wait for a batch of its own at 40 ms instead of joining the one running at 20
            // ms.
            m_publication->enqueue(Source::progress, update("progress"));
        });
        m_clock.advance(window);
        QCOMPARE(m_batches.size(), 1);
        m_clock.advance(window);
        QCOMPARE(m_batches, (QList<QStringList>{{"stats"}, {"progress"}}));
        QCOMPARE(m_appliedAt.at(1) - m_appliedAt.at(0), window);
    }

    void destroyedPublicationNeverApplies() {
        m_publication->enqueue(Source::stats, update("stats"));
        // The clock outlives the publication, so a wake-up left behind would fire during the wait
        // below.
        m_publication.reset();
        m_clock.advance(quietWait);
        QVERIFY(m_batches.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestFramePublication)
#include "tst_framepublication.moc"

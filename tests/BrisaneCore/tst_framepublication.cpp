/*
 * Checks that updates enqueued per source reach the apply callback as one batch when a short
 * window closes. `init` builds the publication before each test, with a callback that runs the
 * batch and records its labels and the time. The tests then enqueue, remove, cancel or flush, let
 * the event loop run and compare `m_batches` and `m_appliedAt`. Two kinds of waiting matter:
 * `pause` blocks the loop so the window stays open, while `QTRY_COMPARE` and `qWait` run the loop
 * so the timer can fire.
 */
#include "FramePublication.h"

#include <QElapsedTimer>
#include <QThread>
#include <QtTest>

#include <memory>

using Source = FramePublication::Source;

namespace {
// The window is 20 ms on a monotonic timer, which never fires early; the millisecond of slack
// only absorbs the rounding of QElapsedTimer::elapsed.
constexpr qint64 windowFloor = FramePublication::windowMilliseconds - 1;
// Generous for a loaded machine; a missing or extended window is caught by the stream test.
constexpr qint64 windowCeiling = 250;
// Four times the 20 ms window, so a stray extra batch would have arrived before the count is
// checked again.
constexpr int quietWait = 80;
} // namespace

class TestFramePublication : public QObject {
    Q_OBJECT

    std::unique_ptr<FramePublication> m_publication;
    // Times in `m_appliedAt` count from the last start or restart of this clock, so a test that
    // enqueues late restarts it just before.
    QElapsedTimer m_clock;
    QStringList m_ran;
    // One entry per callback run, so a callback with nothing to apply would show up as an empty
    // list. `m_appliedAt` uses the same indices.
    QList<QStringList> m_batches;
    QList<qint64> m_appliedAt;

    // The closure keeps its own copy of the label and appends it only when run, so a label in a
    // batch proves that this very update was applied.
    FramePublication::Update update(const QString& label) {
        return [this, label] { m_ran.append(label); };
    }

    // Blocks without running the event loop, so the window cannot fire meanwhile.
    static void pause(int milliseconds) { QThread::msleep(milliseconds); }

private slots:
    void init() {
        m_ran.clear();
        m_batches.clear();
        m_appliedAt.clear();
        m_publication = std::make_unique<FramePublication>(
            [this](const QList<FramePublication::Update>& updates) {
                m_ran.clear();
                for (const auto& each : updates)
                    each();
                // Sorted because the tests fix which updates run together, not the order of the
                // sources within a batch.
                m_ran.sort();
                m_batches.append(m_ran);
                m_appliedAt.append(m_clock.elapsed());
            });
        m_clock.start();
    }

    void newerUpdateReplacesOlderOfSameSource() {
        m_publication->enqueue(Source::stats, update("first"));
        pause(5);
        m_publication->enqueue(Source::stats, update("second"));
        QVERIFY(m_batches.isEmpty());
        QTRY_COMPARE(m_batches.size(), 1);
        QCOMPARE(m_batches.first(), QStringList{"second"});
        QCOMPARE_GE(m_appliedAt.first(), windowFloor);
        QCOMPARE_LT(m_appliedAt.first(), windowCeiling);
        QTest::qWait(quietWait);
        QCOMPARE(m_batches.size(), 1);
    }

    void sourcesInOneWindowApplyTogether() {
        m_publication->enqueue(Source::stats, update("stats"));
        pause(10);
        // Arrives 10 ms into the window that the first source opened, so both labels belong in
        // that one batch.
        m_publication->enqueue(Source::storage, update("storage"));
        QTRY_COMPARE(m_batches.size(), 1);
        QCOMPARE(m_batches.first(), (QStringList{"stats", "storage"}));
        QCOMPARE_GE(m_appliedAt.first(), windowFloor);
        QCOMPARE_LT(m_appliedAt.first(), windowCeiling);
        QTest::qWait(quietWait);
        QCOMPARE(m_batches.size(), 1);
    }

    void removedUpdateNeverRuns_data() {
        QTest::addColumn<bool>("withStorage");
        QTest::addColumn<QList<QStringList>>("expected");
        // Removing the last pending update must lead to no batch at all, not to an empty one.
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
        // Nothing is pending for this source; removing it must leave the others as they are.
        m_publication->remove(Source::progress);
        QTest::qWait(quietWait);
        QCOMPARE(m_batches, expected);
    }

    void cancelInsideWindowRunsNothing() {
        m_publication->enqueue(Source::stats, update("stats"));
        m_publication->enqueue(Source::progress, update("progress"));
        pause(5);
        m_publication->cancel();
        QTest::qWait(quietWait);
        QVERIFY(m_batches.isEmpty());
    }

    // The second enqueue falls inside the cancelled window; if that window were still armed it
    // would flush about 10 ms after the second enqueue instead of a full window later.
    void enqueueAfterCancelOpensFreshWindow() {
        m_publication->enqueue(Source::stats, update("old"));
        pause(5);
        m_publication->cancel();
        pause(5);
        m_clock.restart();
        m_publication->enqueue(Source::stats, update("new"));
        QTRY_COMPARE(m_batches.size(), 1);
        QCOMPARE(m_batches.first(), QStringList{"new"});
        QCOMPARE_GE(m_appliedAt.first(), windowFloor);
        QCOMPARE_LT(m_appliedAt.first(), windowCeiling);
    }

    void flushWithNothingPendingAppliesNothing() {
        m_publication->flush();
        QVERIFY(m_batches.isEmpty());
        m_publication->enqueue(Source::storage, update("storage"));
        m_publication->remove(Source::storage);
        m_publication->flush();
        QTest::qWait(quietWait);
        QVERIFY(m_batches.isEmpty());
    }

    // As with cancel, the next enqueue falls inside the window the flush closed.
    void flushAppliesNowAndClosesWindow() {
        m_publication->enqueue(Source::progress, update("progress"));
        pause(5);
        m_publication->flush();
        // Compared without running the event loop, which shows that `flush` calls the callback
        // before it returns.
        QCOMPARE(m_batches, QList<QStringList>{QStringList{"progress"}});
        pause(5);
        m_clock.restart();
        m_publication->enqueue(Source::stats, update("stats"));
        QTRY_COMPARE(m_batches.size(), 2);
        QCOMPARE(m_batches.last(), QStringList{"stats"});
        QCOMPARE_GE(m_appliedAt.last(), windowFloor);
        QTest::qWait(quietWait);
        QCOMPARE(m_batches.size(), 2);
    }

    // A producer enqueueing every few milliseconds must still see its batches applied while it
    // keeps going; a window that each enqueue extends would never close.
    void windowIsNotExtendedByLaterEnqueues() {
        int sent = 0;
        while (m_clock.elapsed() < 300) {
            m_publication->enqueue(Source::stats, update(QString::number(++sent)));
            // Runs the event loop, unlike `pause`, so windows can close between the enqueues.
            QTest::qWait(4);
        }
        const auto appliedWhileSending = m_batches.size();
        // 300 ms has room for over ten windows; asking for two leaves slack for a loaded machine.
        QCOMPARE_GE(appliedWhileSending, 2);
        QCOMPARE_GE(m_appliedAt.first(), windowFloor);
        for (qsizetype i = 0; i < m_batches.size(); ++i) {
            QCOMPARE(m_batches.at(i).size(), 1);
            // A new window opens only with an enqueue after the previous batch, so two
            // neighbouring batches lie at least one window apart.
            if (i > 0)
                QCOMPARE_GE(m_appliedAt.at(i) - m_appliedAt.at(i - 1), windowFloor);
        }
        QTRY_COMPARE(m_batches.last(), QStringList{QString::number(sent)});
    }

    void updateEnqueuedWhileApplyingOpensNewWindow() {
        // Enqueues while its own batch is being applied. If the new update joined the running
        // batch, there would be a single batch instead of two.
        m_publication->enqueue(Source::stats, [this] {
            m_ran.append("stats");
            m_publication->enqueue(Source::progress, update("progress"));
        });
        QTRY_COMPARE(m_batches.size(), 2);
        QCOMPARE(m_batches, (QList<QStringList>{{"stats"}, {"progress"}}));
        QCOMPARE_GE(m_appliedAt.at(1) - m_appliedAt.at(0), windowFloor);
    }

    void destroyedPublicationNeverApplies() {
        m_publication->enqueue(Source::stats, update("stats"));
        // Destroyed while the window is open. The lists the callback writes to belong to the
        // fixture and live on, so a late call would be recorded.
        m_publication.reset();
        QTest::qWait(quietWait);
        QVERIFY(m_batches.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestFramePublication)
#include "tst_framepublication.moc"

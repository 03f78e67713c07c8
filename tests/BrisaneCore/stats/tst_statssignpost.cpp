/*
 * Runs a traced workload on two threads and checks which begin and end events reach a sink. Events
 * pass from StatsSignpost through the installed sink into a locked list, which the tests copy out
 * once the workload has returned. The installed sink is shared state, so a guard installs it for
 * one scope and removes it before the sink itself is destroyed.
 */
#include "StatsSignpost.h"

#include "TraceWorkload.h"

#include <QMutex>
#include <QtTest>

#include <thread>

namespace {

constexpr int rounds = 20;

// Keeps every event with the thread that raised it.
class RecordingSink : public StatsSignpost::Sink {
public:
    struct Entry {
        std::size_t thread;
        StatsSignpost::Phase phase;
        QString name;
        quint64 id;
    };

    // Runs on the thread that raised the event, which is why the thread's hash is taken here and
    // the list is locked.
    void record(const StatsSignpost::Event& event) override {
        const QMutexLocker lock(&m_mutex);
        m_entries.append({std::hash<std::thread::id>()(std::this_thread::get_id()), event.phase,
                          QString::fromLatin1(event.name), event.id});
    }

    QList<Entry> entries() {
        const QMutexLocker lock(&m_mutex);
        return m_entries;
    }

private:
    QMutex m_mutex;
    QList<Entry> m_entries;
};

// Installs a sink for one test and switches tracing off again at its end.
struct Installed {
    explicit Installed(StatsSignpost::Sink* sink) { StatsSignpost::install(sink); }
    ~Installed() { StatsSignpost::install(nullptr); }
};

} // namespace

class TestStatsSignpost : public QObject {
    Q_OBJECT

private slots:
    void tracesIntervalsFromSeveralThreads() {
        RecordingSink sink;
        // Declared after the sink and so destroyed first: tracing is off before the sink goes
        // away.
        const Installed installed(&sink);
        QCOMPARE(traceFromTwoThreads(rounds), 2 * rounds);

        const QList<RecordingSink::Entry> events = sink.entries();
        // Four events per round on each of two threads, a begin and an end for two names: 160 for
        // 20 rounds.
        QCOMPARE(events.size(), 2 * 4 * rounds);
        QList<TraceEvent> recorded;
        for (const RecordingSink::Entry& event : events)
            recorded.append({quint64(event.thread), event.phase == StatsSignpost::Phase::begin,
                             event.name, event.id});
        QCOMPARE(nestingFault(recorded), QString());
        QCOMPARE(threadSequences(recorded), (QStringList{"Apply,Format", "Memory,Network"}));
    }

    void recordsNothingWithoutSink() {
        RecordingSink sink;
        { const Installed installed(&sink); }
        QCOMPARE(traceFromTwoThreads(rounds), 0);
        QCOMPARE(sink.entries().size(), 0);
    }

    // An interval begun while tracing was off gets no end event either, so the trace never
    // holds an end without its beginning.
    void intervalBegunUntracedEndsUnrecorded() {
        RecordingSink sink;
        const quint64 untraced = StatsSignpost::begin("Disk");
        // An id of 0 marks an untraced interval, and end must drop it even though a sink is
        // installed by then.
        QCOMPARE(untraced, quint64(0));
        const Installed installed(&sink);
        StatsSignpost::end("Disk", untraced);
        QCOMPARE(sink.entries().size(), 0);
        const quint64 traced = StatsSignpost::begin("Disk");
        StatsSignpost::end("Disk", traced);
        const QList<RecordingSink::Entry> events = sink.entries();
        QCOMPARE(events.size(), 2);
        QCOMPARE(events[0].phase, StatsSignpost::Phase::begin);
        QCOMPARE(events[1].phase, StatsSignpost::Phase::end);
        QCOMPARE(events[0].id, traced);
        QCOMPARE(events[1].id, traced);
    }

    void measureReturnsTheBodysResult() {
        int counter = 41;
        int& same = StatsSignpost::measure("CPU", [&counter]() -> int& { return counter; });
        // Comparing addresses catches a copy made on the way out, which comparing values would
        // miss.
        QCOMPARE(&same, &counter);
        // No sink is installed, yet the body must run, and just once: 41 becomes 42, while a
        // second run would return 43.
        QCOMPARE(StatsSignpost::measure("GPU", [&counter] { return ++counter; }), 42);
    }
};

QTEST_GUILESS_MAIN(TestStatsSignpost)
#include "tst_statssignpost.moc"

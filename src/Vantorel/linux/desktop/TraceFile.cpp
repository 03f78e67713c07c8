/*
 * Records the begin and end of measured intervals as JSON lines that a trace viewer can show.
 * `installFromEnvironment` opens the file and hands it to StatsSignpost, and `record` turns each
 * event into one line. Threads share the file, so a mutex guards the write.
 */
#include "TraceFile.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>

#include <atomic>

// Time stamps count from this moment, not from the start of the process.
TraceFile::TraceFile(const QString& path)
    : m_file(path)
    , m_pid(QCoreApplication::applicationPid()) {
    m_clock.start();
}

std::unique_ptr<TraceFile> TraceFile::open(const QString& path) {
    std::unique_ptr<TraceFile> trace(new TraceFile(path));
    // Unbuffered: every line reaches the file before the call returns.
    if (!trace->m_file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered,
                            QFileDevice::ReadOwner | QFileDevice::WriteOwner) ||
        trace->m_file.write("[\n") != 2)
        return nullptr;
    return trace;
}

void TraceFile::installFromEnvironment() {
    const QString path = qEnvironmentVariable("VANTOREL_TRACE");
    if (path.isEmpty())
        return;
    if (std::unique_ptr<TraceFile> trace = open(path))
        StatsSignpost::install(trace.release());
}

void TraceFile::record(const StatsSignpost::Event& event) {
    // Small per-thread numbers read better in the viewer than native thread handles.
    static std::atomic<int> nextThread{1};
    // A thread gets its number at its first event and keeps it. Relaxed order is enough, since the
    // numbers need only be distinct.
    thread_local const int thread = nextThread.fetch_add(1, std::memory_order_relaxed);

    // The trace format counts in microseconds; 1500 ns becomes 1.5, so the fraction is kept.
    const double microseconds = double(m_clock.nsecsElapsed()) / 1000.0;
    const QJsonObject object{{"name", QLatin1StringView(event.name)},
                             {"cat", "studio.hushwell.vantorel"},
                             {"ph", event.phase == StatsSignpost::Phase::begin ? "B" : "E"},
                             {"ts", microseconds},
                             {"pid", m_pid},
                             {"tid", thread},
                             {"args", QJsonObject{{"id", qint64(event.id)}}}};
    const QByteArray line = QJsonDocument(object).toJson(QJsonDocument::Compact) + ",\n";
    // Locked only for the write, which keeps lines whole. Time stamps are taken earlier, so lines
    // from different threads may land slightly out of time order.
    const QMutexLocker lock(&m_mutex);
    m_file.write(line);
}

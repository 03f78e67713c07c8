#include "StatsSignpost.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>

#include <atomic>
#include <mutex>

namespace {

enum class Tracing { unknown, off, on };

// Read on every begin and end; once it says `off`, nothing else is touched.
constinit std::atomic<Tracing> tracing{Tracing::unknown};

// One trace-event object per line after an opening bracket. Perfetto reads an unterminated
// array, so a trace stays readable up to its last line even when the program is killed.
class TraceFile {
public:
    explicit TraceFile(const QString& path)
        : m_file(path)
        , m_pid(QCoreApplication::applicationPid()) {
        m_clock.start();
    }

    bool open() {
        // Unbuffered: every line reaches the file before the call returns.
        return m_file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered,
                           QFileDevice::ReadOwner | QFileDevice::WriteOwner) &&
               m_file.write("[\n") == 2;
    }

    void write(const char* phase, const char* name, quint64 id) {
        // Small per-thread numbers read better in the viewer than native thread handles.
        static std::atomic<int> nextThread{1};
        thread_local const int thread = nextThread.fetch_add(1, std::memory_order_relaxed);

        const double microseconds = double(m_clock.nsecsElapsed()) / 1000.0;
        const QJsonObject event{{"name", QLatin1StringView(name)},
                                {"cat", "studio.hushwell.vantorel"},
                                {"ph", QLatin1StringView(phase)},
                                {"ts", microseconds},
                                {"pid", m_pid},
                                {"tid", thread},
                                {"args", QJsonObject{{"id", qint64(id)}}}};
        const QByteArray line = QJsonDocument(event).toJson(QJsonDocument::Compact) + ",\n";
        const QMutexLocker lock(&m_mutex);
        m_file.write(line);
    }

private:
    QMutex m_mutex;
    QFile m_file;
    const qint64 m_pid;
    QElapsedTimer m_clock;
};

// Never destroyed: worker threads may still end intervals while static destructors run.
TraceFile* traceFile = nullptr;
std::once_flag traceFileOpened;

TraceFile* openedTraceFile() {
    std::call_once(traceFileOpened, [] {
        const QString path = qEnvironmentVariable("VANTOREL_TRACE");
        if (!path.isEmpty()) {
            auto file = std::make_unique<TraceFile>(path);
            if (file->open())
                traceFile = file.release();
        }
        tracing.store(traceFile ? Tracing::on : Tracing::off, std::memory_order_relaxed);
    });
    return traceFile;
}

} // namespace

namespace StatsSignpost {

quint64 begin(const char* name) {
    if (tracing.load(std::memory_order_relaxed) == Tracing::off)
        return 0;
    TraceFile* file = openedTraceFile();
    if (!file)
        return 0;
    static std::atomic<quint64> nextId{1};
    const quint64 id = nextId.fetch_add(1, std::memory_order_relaxed);
    file->write("B", name, id);
    return id;
}

void end(const char* name, quint64 id) {
    if (tracing.load(std::memory_order_relaxed) == Tracing::off)
        return;
    if (TraceFile* file = openedTraceFile())
        file->write("E", name, id);
}

} // namespace StatsSignpost

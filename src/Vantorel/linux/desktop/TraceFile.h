#pragma once

#include "PlatformLayer.h"

#include "StatsSignpost.h"

#include <QElapsedTimer>
#include <QFile>
#include <QMutex>
#include <QString>

#include <memory>

// Writes trace events to a file as Chrome trace JSON (open it in Perfetto): an opening bracket,
// then one event object per line. Perfetto reads an unterminated array, so the trace stays
// readable up to its last line even when the program is killed.
class TraceFile : public StatsSignpost::Sink {
public:
    // Creates or truncates `path`, readable by its owner only; none when that fails.
    static std::unique_ptr<TraceFile> open(const QString& path);
    // Traces into the file that VANTOREL_TRACE names, when it names one that opens. The file stays
    // open until the process ends: worker threads may still end intervals while static
    // destructors run.
    static void installFromEnvironment();

    void record(const StatsSignpost::Event& event) override;

private:
    explicit TraceFile(const QString& path);

    QMutex m_mutex;
    QFile m_file;
    const qint64 m_pid;
    QElapsedTimer m_clock;
};

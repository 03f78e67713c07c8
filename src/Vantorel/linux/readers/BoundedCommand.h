#pragma once

#include "PlatformLayer.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <mutex>
#include <optional>
#include <sys/types.h>

// Runs one external program, without a shell, and hands back its standard output when it exits
// with status 0 within a wall-clock limit and an output limit. Any violation, and cancellation by
// the caller, kills the child with SIGKILL and yields nothing. One object serves one run: share it
// (std::shared_ptr) between the worker thread that calls run() and whoever may call cancel().
class BoundedCommand {
public:
    static constexpr qsizetype readChunk = 16384;
    static constexpr qsizetype outputLimit = 1048576;

    BoundedCommand() = default;
    BoundedCommand(const BoundedCommand&) = delete;
    BoundedCommand& operator=(const BoundedCommand&) = delete;

    // Blocks until the child has ended, so it is called on a worker thread, never the GUI thread.
    // `executable` is an absolute path; standard error goes to /dev/null.
    std::optional<QByteArray> run(const QString& executable, const QStringList& arguments,
                                  double timeout);

    // Safe from any thread at any time, repeatedly. Before the start it keeps the child from
    // ever being started; during the run it kills the child.
    void cancel();

private:
    std::mutex lock;
    pid_t pid = 0;
    bool running = false;
    bool cancelled = false;
};

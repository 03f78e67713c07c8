#pragma once

#include <QProcess>
#include <QStringList>

#include <chrono>

// Ends a child without waiting for it: SIGTERM now, SIGKILL when it is still running after
// `grace`. Takes the process object over; it deletes itself once the child has been reaped.
void endChild(QProcess* process, std::chrono::milliseconds grace);

// Runs `program` once with its output discarded and returns at once. A run still going after
// `limit` is ended as above, with 8 seconds of grace.
void runBounded(const QString& program, const QStringList& arguments,
                std::chrono::milliseconds limit);

/*
 * Ends child processes and runs short commands without making the caller wait. Processes are
 * handed to one reaper object owned by the application and delete themselves when they finish or
 * fail to start. A run that exceeds its limit goes through the same ending path.
 */
#include "ChildProcess.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

namespace {

constexpr std::chrono::seconds runGrace{8};

// Holds the children being ended. It goes with the application object, and kills and reaps any
// child still running first, so no child outlives the program.
class Reaper : public QObject {
public:
    using QObject::QObject;
    ~Reaper() override {
        for (QProcess* process : findChildren<QProcess*>(Qt::FindDirectChildrenOnly)) {
            process->kill();
            // Children are waited for in turn, up to a second each, so three stuck ones could hold
            // up the exit for three seconds.
            process->waitForFinished(1000);
        }
    }
};

QObject* reaper() {
    static QPointer<Reaper> instance;
    if (!instance && QCoreApplication::instance())
        instance = new Reaper(QCoreApplication::instance());
    return instance;
}

void adopt(QProcess* process) {
    process->setParent(reaper());
    QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
    // A program that fails to start never emits finished, so it is deleted from here.
    QObject::connect(process, &QProcess::errorOccurred, process, [process](QProcess::ProcessError) {
        if (process->state() == QProcess::NotRunning)
            process->deleteLater();
    });
}

} // namespace

void endChild(QProcess* process, std::chrono::milliseconds grace) {
    // Must come before adopt: it drops the former owner's handlers and those of an earlier adopt,
    // which would otherwise be connected twice.
    process->disconnect();
    adopt(process);
    if (process->state() == QProcess::NotRunning) {
        process->deleteLater();
        return;
    }
    process->terminate();
    // With the process as context, the kill is dropped once the process object is deleted.
    QTimer::singleShot(grace, process, &QProcess::kill);
}

void runBounded(const QString& program, const QStringList& arguments,
                std::chrono::milliseconds limit) {
    auto* process = new QProcess;
    adopt(process);
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    QTimer::singleShot(limit, process, [process] {
        if (process->state() != QProcess::NotRunning)
            endChild(process, runGrace);
    });
    process->start(program, arguments);
}

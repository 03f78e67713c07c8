#include "ChildProcess.h"

#include <QCoreApplication>
#include <QTimer>

namespace {

constexpr std::chrono::seconds runGrace{8};

// Parented to the application, so a child still ending when the program quits is killed then.
void adopt(QProcess* process) {
    process->setParent(QCoreApplication::instance());
    QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
    QObject::connect(process, &QProcess::errorOccurred, process, [process](QProcess::ProcessError) {
        if (process->state() == QProcess::NotRunning)
            process->deleteLater();
    });
}

} // namespace

void endChild(QProcess* process, std::chrono::milliseconds grace) {
    process->disconnect();
    adopt(process);
    if (process->state() == QProcess::NotRunning) {
        process->deleteLater();
        return;
    }
    process->terminate();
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

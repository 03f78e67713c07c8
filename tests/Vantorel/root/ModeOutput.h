#pragma once

#include <QObject>
#include <QProcess>

// A command-line mode run as a child of the test, its output lines collected while the test's
// event loop runs, so the test's own fake peers can answer the child meanwhile.
class ModeOutput {
public:
    ModeOutput(const QString& program, const QStringList& arguments) {
        QObject::connect(&m_process, &QProcess::readyReadStandardOutput, [this] {
            while (m_process.canReadLine())
                m_lines.append(m_process.readLine().trimmed());
        });
        m_process.start(program, arguments);
    }
    ~ModeOutput() {
        m_process.kill();
        m_process.waitForFinished();
    }
    const QList<QByteArray>& lines() const { return m_lines; }
    bool finished() const { return m_process.state() == QProcess::NotRunning; }
    int exitCode() const { return m_process.exitCode(); }
    QByteArray errors() { return m_process.readAllStandardError(); }

private:
    QProcess m_process;
    QList<QByteArray> m_lines;
};

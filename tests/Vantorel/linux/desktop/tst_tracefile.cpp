/*
 * Runs its own executable as a child with --emit and checks what that child leaves in the trace
 * file named by VANTOREL_TRACE. main picks the mode: the child traces, prints a count and then
 * exits or sleeps, while the parent runs the Qt tests. runChild hands the count back and stores
 * the child's process number in s_childPid, which the interval test compares with the events, so
 * it has to run first. A second test gives unset, empty and unopenable paths and expects no
 * identifiers and no files.
 */
#include "TraceFile.h"

#include "TraceWorkload.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>

namespace {

constexpr int rounds = 20;

// Child mode: traces as the program does, into the file VANTOREL_TRACE names, from two threads at
// once; reports how many non-zero identifiers its explicit begin calls got, then exits or waits to
// be killed.
int emitIntervals(bool waitToBeKilled) {
    TraceFile::installFromEnvironment();
    std::printf("issued %d\n", traceFromTwoThreads(rounds));
    // A pipe makes stdout fully buffered, so without the flush a child that sleeps below would
    // never deliver its line and the parent would give up.
    std::fflush(stdout);
    while (waitToBeKilled)
        QThread::sleep(1);
    return 0;
}

} // namespace

class TestTraceFile : public QObject {
    Q_OBJECT

    // Runs the child with the environment given; returns the count it reported, or -1.
    static int runChild(const QProcessEnvironment& environment, const QString& workingDirectory,
                        bool kill) {
        QProcess child;
        child.setProcessEnvironment(environment);
        child.setWorkingDirectory(workingDirectory);
        child.start(QCoreApplication::applicationFilePath(),
                    {"--emit", kill ? "wait-to-be-killed" : "exit"});
        if (!child.waitForStarted())
            return -1;
        // QProcess reports 0 once the process has ended, so the number is taken while the child
        // runs.
        s_childPid = child.processId();
        while (!child.canReadLine())
            if (!child.waitForReadyRead(10000))
                return -1;
        const QByteArray line = child.readLine().trimmed();
        // The line is printed after the tracing is over, so the kill shows that the events reach
        // the file without a normal exit.
        if (kill)
            child.kill();
        if (!child.waitForFinished(10000))
            return -1;
        // A killed child counts as crashed, so the exit is judged in the other mode alone.
        if (!kill && (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0))
            return -1;
        if (!line.startsWith("issued "))
            return -1;
        return line.mid(7).toInt();
    }

    static QProcessEnvironment environmentWithout() {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Tracing set in the shell that runs the tests must not reach the child.
        environment.remove("VANTOREL_TRACE");
        return environment;
    }

    static inline qint64 s_childPid = 0;

private slots:
    void tracesIntervalsFromSeveralThreads_data() {
        QTest::addColumn<bool>("kill");
        QTest::newRow("exits") << false;
        QTest::newRow("killed") << true;
    }
    void tracesIntervalsFromSeveralThreads() {
        QFETCH(bool, kill);
        QTemporaryDir directory;
        QVERIFY(directory.isValid());
        const QString path = directory.filePath("trace.json");
        QProcessEnvironment environment = environmentWithout();
        environment.insert("VANTOREL_TRACE", path);
        QCOMPARE(runChild(environment, directory.path(), kill), 2 * rounds);

        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
        QByteArray text = file.readAll();
        QVERIFY(text.startsWith("[\n"));
        QVERIFY(text.endsWith(",\n"));
        // The file ends in a comma with no closing bracket: losing the last two characters, ",\n",
        // and gaining "]" makes it a valid JSON array.
        text.chop(2);
        text.append("]");
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(text, &error);
        QCOMPARE(error.error, QJsonParseError::NoError);
        const QJsonArray events = document.array();
        // Two threads, 20 rounds each and four events a round: 160.
        QCOMPARE(events.size(), 2 * 4 * rounds);

        QHash<int, double> lastTimePerThread;
        QList<TraceEvent> recorded;
        for (const QJsonValue& value : events) {
            const QJsonObject event = value.toObject();
            QCOMPARE(event.value("cat").toString(), QString("studio.hushwell.vantorel"));
            QCOMPARE(event.value("pid").toInteger(), s_childPid);
            QVERIFY(event.value("tid").isDouble());
            QVERIFY(event.value("ts").isDouble());
            const int thread = event.value("tid").toInt();
            const double time = event.value("ts").toDouble();
            // Times may not run backwards within a thread; between threads no order is asked.
            QCOMPARE_GE(time, lastTimePerThread.value(thread, 0.0));
            lastTimePerThread[thread] = time;
            const QString phase = event.value("ph").toString();
            QVERIFY(phase == "B" || phase == "E");
            recorded.append({quint64(thread), phase == "B", event.value("name").toString(),
                             quint64(event.value("args").toObject().value("id").toInteger())});
        }
        QCOMPARE(nestingFault(recorded), QString());
        QCOMPARE(threadSequences(recorded), (QStringList{"Apply,Format", "Memory,Network"}));
    }

    void writesNothingWithoutTraceFile_data() {
        QTest::addColumn<bool>("set");
        QTest::addColumn<QString>("value");
        QTest::newRow("unset") << false << QString();
        QTest::newRow("empty") << true << QString();
        // The relative path is resolved in the child's working folder, the temporary one, where
        // missing/folder does not exist.
        QTest::newRow("unopenable") << true << QString("missing/folder/trace.json");
    }
    void writesNothingWithoutTraceFile() {
        QFETCH(bool, set);
        QFETCH(QString, value);
        QTemporaryDir directory;
        QVERIFY(directory.isValid());
        QProcessEnvironment environment = environmentWithout();
        if (set)
            environment.insert("VANTOREL_TRACE", value);
        QCOMPARE(runChild(environment, directory.path(), false), 0);
        QCOMPARE(QDir(directory.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList());
    }
};

int main(int argc, char** argv) {
    // Tested before Qt Test sees the arguments, since it would reject --emit as an unknown option.
    if (argc == 3 && qstrcmp(argv[1], "--emit") == 0)
        return emitIntervals(qstrcmp(argv[2], "wait-to-be-killed") == 0);
    QCoreApplication application(argc, argv);
    TestTraceFile test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_tracefile.moc"

/*
 * Runs real system programs through BoundedCommand and checks what comes back: the bytes on
 * standard output after exit code 0, or an empty optional after a failed start, a bad exit, too
 * much output, a timeout or a cancel. script() wraps a shell body, run() makes a fresh command for
 * each call, and start() moves the blocking call to a worker thread and returns a future. The
 * cancel tests use start() directly because they must keep hold of the command.
 */
#include "BoundedCommand.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QtTest>
#include <cerrno>
#include <future>
#include <memory>
#include <signal.h>
#include <sys/wait.h>

Q_DECLARE_METATYPE(std::optional<QByteArray>)

namespace {

using Output = std::optional<QByteArray>;

// The runner blocks, so it runs on a worker thread as it does in the program. A thread of the
// standard library hands the command over in a way ThreadSanitizer sees; Qt's pool, built
// without it, would show the hand-over itself as a race.
std::future<Output> start(const std::shared_ptr<BoundedCommand>& command, const QString& executable,
                          const QStringList& arguments, double timeout) {
    // The launch policy forces a real thread; a deferred call would run only inside get(), and
    // cancelDuringRunKillsTheChild would wait for a child that never starts. The lambda copies its
    // captures, so the worker keeps the command alive after run() drops its own pointer.
    return std::async(std::launch::async,
                      [=] { return command->run(executable, arguments, timeout); });
}

Output run(const QString& executable, const QStringList& arguments, double timeout = 10) {
    return start(std::make_shared<BoundedCommand>(), executable, arguments, timeout).get();
}

Output script(const QString& body, double timeout = 10) {
    return run(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), body}, timeout);
}

// A reaped process no longer answers signal 0; a zombie still would.
bool processGone(pid_t pid) {
    return ::kill(pid, 0) != 0 && errno == ESRCH;
}

// Gives 0 for a missing file or text that is no number. Callers must check for a positive value
// before using kill(), where 0 means the caller's whole process group.
pid_t pidFrom(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    return pid_t(file.readAll().trimmed().toInt());
}

} // namespace

class TestBoundedCommand : public QObject {
    Q_OBJECT
private slots:
    // WNOHANG makes waitpid return 0 for a running child and the pid for a zombie, so -1 with
    // ECHILD is the one answer that proves there is none. Only direct children count, not a
    // grandchild.
    void cleanup() {
        // Every child was reaped: none left, running or zombie.
        QCOMPARE(::waitpid(-1, nullptr, WNOHANG), -1);
        QCOMPARE(errno, ECHILD);
    }

    void output_data() {
        QTest::addColumn<QString>("body");
        QTest::addColumn<Output>("expected");
        QTest::newRow("ten bytes") << "printf 0123456789" << Output("0123456789");
        QTest::newRow("no output is present, not absent") << "true" << Output(QByteArray(""));
        QTest::newRow("exactly the limit")
            << "exec /usr/bin/head -c 1048576 /dev/zero" << Output(QByteArray(1048576, '\0'));
        QTest::newRow("one byte over the limit")
            << "exec /usr/bin/head -c 1048577 /dev/zero" << Output();
        QTest::newRow("endless output") << "exec /usr/bin/yes" << Output();
        QTest::newRow("non-zero exit discards the output") << "printf x; exit 3" << Output();
        QTest::newRow("killed by a signal") << "printf x; kill -9 $$" << Output();
        QTest::newRow("standard error not returned")
            << "printf out; printf err >&2" << Output("out");
        // Far more than a pipe holds: if standard error went to a pipe nobody drained, head would
        // block and printf would not be reached before the timeout.
        QTest::newRow("standard error flood does not block")
            << "/usr/bin/head -c 8000000 /dev/zero >&2; printf done" << Output("done");
        QTest::newRow("output after the child closed standard error")
            << "exec 2>&-; printf late" << Output("late");
    }
    void output() {
        QFETCH(QString, body);
        QFETCH(Output, expected);
        const Output actual = script(body);
        QCOMPARE(actual.has_value(), expected.has_value());
        if (expected) {
            QCOMPARE(actual->size(), expected->size());
            QVERIFY(*actual == *expected);
        }
    }

    void argumentsAreNotInterpreted() {
        const Output output =
            run(QStringLiteral("/usr/bin/printf"),
                {QStringLiteral("%s|"), QStringLiteral("a b"), QStringLiteral("$HOME"),
                 QStringLiteral("*;true"), QStringLiteral("")});
        // printf repeats its format for each argument, so the final lone bar stands for the empty
        // argument. A shell would have expanded $HOME and split at the semicolon.
        QCOMPARE(output, Output("a b|$HOME|*;true||"));
    }

    void unstartableProgram_data() {
        QTest::addColumn<QString>("executable");
        QTest::newRow("missing") << "/nonexistent/vantorel-no-such-tool";
        QTest::newRow("not executable") << "/etc/hostname";
        QTest::newRow("a directory") << "/usr/bin";
        // A PATH search would find sh and return x, so an absent result shows that the name is not
        // looked up.
        QTest::newRow("relative path") << "sh";
        QTest::newRow("empty") << "";
    }
    void unstartableProgram() {
        QFETCH(QString, executable);
        QCOMPARE(run(executable, {QStringLiteral("-c"), QStringLiteral("printf x")}), Output());
    }

    void timeoutKillsTheChild_data() {
        QTest::addColumn<QString>("body");
        // The argument after the body becomes $0, here the pid file. exec keeps the process id, so
        // the number the shell writes is that of the sleeper.
        QTest::newRow("sleeper") << "echo $$ > \"$0\"; exec sleep 5";
        // End of file arrives at once here, so the limit has to cover the wait for the exit too.
        QTest::newRow("sleeper that closed its output")
            << "echo $$ > \"$0\"; exec >&-; exec sleep 5";
        QTest::newRow("sleeper that printed first")
            << "echo $$ > \"$0\"; printf partial; exec sleep 5";
    }
    void timeoutKillsTheChild() {
        QFETCH(QString, body);
        QTemporaryDir dir;
        const QString pidFile = dir.filePath(QStringLiteral("pid"));
        QElapsedTimer clock;
        clock.start();
        const Output output =
            run(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), body, pidFile}, 2);
        const qint64 elapsed = clock.elapsed();
        QCOMPARE(output, Output());
        QCOMPARE_GE(elapsed, 1900);
        QCOMPARE_LT(elapsed, 4500); // it did not wait for the sleeper
        const pid_t pid = pidFrom(pidFile);
        QVERIFY(pid > 0);
        QVERIFY(processGone(pid));
    }

    // A grandchild keeping the pipe open must not stretch the wall-clock limit.
    void grandchildHoldingOutputDoesNotOutlastTheLimit() {
        QTemporaryDir dir;
        const QString pidFile = dir.filePath(QStringLiteral("pid"));
        QElapsedTimer clock;
        clock.start();
        // The shell exits at once, but the background sleep inherited its output and holds the
        // pipe for 6 seconds. With the 1 second limit, even the text already printed is discarded.
        const Output output =
            run(QStringLiteral("/bin/sh"),
                {QStringLiteral("-c"), QStringLiteral("sleep 6 & echo $! > \"$0\"; printf early"),
                 pidFile},
                1);
        const qint64 elapsed = clock.elapsed();
        const pid_t grandchild = pidFrom(pidFile);
        // Done before the checks, since a failing one would return and leave the sleeper behind.
        if (grandchild > 0)
            ::kill(grandchild, SIGKILL);
        QCOMPARE(output, Output());
        QCOMPARE_LT(elapsed, 4000);
    }

    void cancelledBeforeStartNeverStarts() {
        QTemporaryDir dir;
        const QString marker = dir.filePath(QStringLiteral("started"));
        auto command = std::make_shared<BoundedCommand>();
        command->cancel();
        const Output output = start(command, QStringLiteral("/usr/bin/touch"), {marker}, 10).get();
        QCOMPARE(output, Output());
        QVERIFY(!QFile::exists(marker));
        // The same program does create the marker when it runs.
        QCOMPARE(run(QStringLiteral("/usr/bin/touch"), {marker}), Output(QByteArray("")));
        QVERIFY(QFile::exists(marker));
    }

    void cancelDuringRunKillsTheChild() {
        QTemporaryDir dir;
        const QString pidFile = dir.filePath(QStringLiteral("pid"));
        auto command = std::make_shared<BoundedCommand>();
        QElapsedTimer clock;
        clock.start();
        // The pid is written under a temporary name and then moved, so the file is already
        // complete when the wait below first sees it.
        std::future<Output> pending =
            start(command, QStringLiteral("/bin/sh"),
                  {QStringLiteral("-c"),
                   QStringLiteral("printf partial; echo $$ > \"$0.tmp\"; mv \"$0.tmp\" \"$0\"; "
                                  "exec sleep 30"),
                   pidFile},
                  60);
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(pidFile), 10000);
        command->cancel();
        command->cancel();
        const Output output = pending.get();
        QCOMPARE(output, Output());
        // Below both the 30 second sleep and the 60 second limit, so only the cancel explains an
        // end this early.
        QCOMPARE_LT(clock.elapsed(), 20000);
        const pid_t pid = pidFrom(pidFile);
        QVERIFY(pid > 0);
        QVERIFY(processGone(pid));
    }

    void cancelAfterTheRunChangesNothing() {
        auto command = std::make_shared<BoundedCommand>();
        const Output output = start(command, QStringLiteral("/bin/sh"),
                                    {QStringLiteral("-c"), QStringLiteral("printf ok")}, 10)
                                  .get();
        command->cancel();
        QCOMPARE(output, Output("ok"));
    }
};

QTEST_GUILESS_MAIN(TestBoundedCommand)
#include "tst_boundedcommand.moc"

#include "BoundedCommand.h"

#include "FileDescriptor.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>
#include <array>
#include <cerrno>
#include <climits>
#include <cmath>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// Standard output into the pipe, standard error into /dev/null; every other descriptor of ours is
// close-on-exec.
class SpawnActions {
public:
    explicit SpawnActions(int output) {
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, output, STDOUT_FILENO);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    }
    ~SpawnActions() { posix_spawn_file_actions_destroy(&actions); }
    SpawnActions(const SpawnActions&) = delete;
    SpawnActions& operator=(const SpawnActions&) = delete;

    const posix_spawn_file_actions_t* get() const { return &actions; }

private:
    posix_spawn_file_actions_t actions;
};

QDeadlineTimer deadlineAfter(double seconds) {
    if (std::isnan(seconds) || seconds <= 0)
        return QDeadlineTimer(0);
    if (seconds >= double(INT_MAX))
        return QDeadlineTimer(QDeadlineTimer::Forever);
    return QDeadlineTimer(qint64(std::ceil(seconds * 1000)), Qt::PreciseTimer);
}

int pollTimeout(const QDeadlineTimer& deadline) {
    const qint64 remaining = deadline.remainingTime();
    return remaining < 0 ? -1 : int(std::min<qint64>(remaining, INT_MAX));
}

} // namespace

std::optional<QByteArray> BoundedCommand::run(const QString& executable,
                                              const QStringList& arguments, double timeout) {
    Q_ASSERT(!QCoreApplication::instance() ||
             QThread::currentThread() != QCoreApplication::instance()->thread());
    // Without a shell and without a search path: only the named file is ever run.
    if (!QDir::isAbsolutePath(executable))
        return std::nullopt;

    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0)
        return std::nullopt;
    FileDescriptor readEnd(ends[0]);
    FileDescriptor writeEnd(ends[1]);

    QByteArray program = QFile::encodeName(executable);
    QList<QByteArray> encoded;
    for (const QString& argument : arguments)
        encoded.append(QFile::encodeName(argument));
    std::vector<char*> argv{program.data()};
    for (QByteArray& argument : encoded)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    const SpawnActions actions(writeEnd.get());

    pid_t child = 0;
    {
        // Under the lock so that a cancel either comes first and prevents the start, or comes
        // after it and finds the child to kill.
        std::lock_guard guard(lock);
        if (cancelled)
            return std::nullopt;
        if (::posix_spawn(&child, program.constData(), actions.get(), nullptr, argv.data(),
                          environ) != 0)
            return std::nullopt;
        pid = child;
        running = true;
    }
    writeEnd.reset();
    const QDeadlineTimer deadline = deadlineAfter(timeout);

    // The pidfd tells when the child has ended even while a grandchild keeps the pipe open, so
    // the wall-clock limit bounds every wait. Without one the child cannot be watched: kill it.
    FileDescriptor exitWatch(int(::syscall(SYS_pidfd_open, child, 0)));
    bool awaitingExit = exitWatch.get() >= 0;
    if (!awaitingExit)
        cancel();
    bool reading = awaitingExit;
    QByteArray output;
    while (reading || awaitingExit) {
        if (deadline.hasExpired()) {
            cancel();
            break;
        }
        std::array<pollfd, 2> watched{};
        nfds_t count = 0;
        const nfds_t pipeSlot = count;
        if (reading)
            watched[count++] = {readEnd.get(), POLLIN, 0};
        const nfds_t exitSlot = count;
        if (awaitingExit)
            watched[count++] = {exitWatch.get(), POLLIN, 0};
        const int ready = ::poll(watched.data(), count, pollTimeout(deadline));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready < 0) {
            cancel();
            break;
        }
        if (reading && watched[pipeSlot].revents != 0) {
            char chunk[readChunk];
            const ssize_t size = ::read(readEnd.get(), chunk, sizeof chunk);
            if (size > 0 && output.size() + size > outputLimit) {
                cancel();
                break;
            }
            if (size > 0)
                output.append(chunk, size);
            else if (size == 0 || (errno != EINTR && errno != EAGAIN))
                reading = false;
        }
        if (awaitingExit && watched[exitSlot].revents != 0)
            awaitingExit = false;
    }
    readEnd.reset();

    // Wait without reaping, so the process id stays ours while cancel() may still signal it.
    siginfo_t info{};
    while (::waitid(P_PID, id_t(child), &info, WEXITED | WNOWAIT) != 0 && errno == EINTR) {
    }
    std::lock_guard guard(lock);
    int status = 0;
    pid_t reaped = -1;
    do {
        reaped = ::waitpid(child, &status, 0);
    } while (reaped < 0 && errno == EINTR);
    running = false;
    if (cancelled || reaped != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return output;
}

void BoundedCommand::cancel() {
    std::lock_guard guard(lock);
    cancelled = true;
    if (running)
        ::kill(pid, SIGKILL);
}

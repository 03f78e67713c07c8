/*
 * Carries SIGTERM and SIGINT out of the signal handler through a pipe: the handler writes one
 * byte, and a notifier in the event loop reads it and emits `received`. The pipe is shared by the
 * whole process, so only one object may exist at a time.
 */
#include "TerminationSignals.h"

#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {
// The handler may only do async-signal-safe work: it writes the signal number into a pipe whose
// other end the event loop watches.
int pipeEnds[2] = {-1, -1};

void handle(int signal) {
    const char number = char(signal);
    [[maybe_unused]] const ssize_t written = ::write(pipeEnds[1], &number, 1);
}

void brokenPipe(int) {}
} // namespace

void TerminationSignals::survivePeerLoss() {
    struct sigaction action = {};
    action.sa_handler = brokenPipe;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGPIPE, &action, nullptr);
}

TerminationSignals::TerminationSignals(QObject* parent)
    : QObject(parent) {
    // Non-blocking at both ends: a full pipe cannot hang the handler, and the read loop below
    // stops once the pipe is empty. If no pipe can be made, the signals keep their previous
    // handling.
    if (::pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    m_notifier = new QSocketNotifier(pipeEnds[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] {
        char number = 0;
        while (::read(pipeEnds[0], &number, 1) == 1)
            emit received(number);
    });
    struct sigaction action = {};
    action.sa_handler = handle;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
}

TerminationSignals::~TerminationSignals() {
    if (!m_notifier)
        return;
    ::signal(SIGTERM, SIG_DFL);
    ::signal(SIGINT, SIG_DFL);
    // The default actions are back by now, so no new signal writes to the pipe while it closes.
    // The notifier goes before the descriptor it watches.
    delete m_notifier;
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
    pipeEnds[0] = pipeEnds[1] = -1;
}

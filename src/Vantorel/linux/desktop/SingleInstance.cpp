/*
 * Settles which process owns the panel and passes the wishes of later launches to it. `acquire`
 * first searches /proc for a running instance, then tries the lock file, whose flock decides when
 * the search finds none; a launch that loses sends its request as a D-Bus signal and gets no
 * owner. `relayToRunning` takes the same two steps but keeps no lock. On the owner's side
 * SummonReceiver hears those signals, checks the sender's user and emits the matching Qt signal.
 */
#include "SingleInstance.h"

#include "Logging.h"
#include "PrivateFiles.h"
#include "SingleInstanceDecision.h"
#include "XdgFolders.h"

#include <QCryptographicHash>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// `relay` and SummonReceiver must agree on these names. They also reach between program versions,
// since a new launch may address a copy started before an update.
const QString summonPath = QStringLiteral("/studio/hushwell/vantorel");
const QString summonInterface = QStringLiteral("studio.hushwell.vantorel");
const QString summonMember = QStringLiteral("summon");
const QString settingsMember = QStringLiteral("showSettings");
// Added later; a copy that predates them ignores them, and a plain launch still sends `summon`.
const QString toggleMember = QStringLiteral("toggle");
const QString hideMember = QStringLiteral("hide");
const QString quitMember = QStringLiteral("quit");
// The toggles remembered, for their repeats.
constexpr qsizetype rememberedToggles = 16;

QString memberOf(SingleInstanceOwner::Request request) {
    switch (request) {
    case SingleInstanceOwner::Request::panel:
        return summonMember;
    case SingleInstanceOwner::Request::settings:
        return settingsMember;
    case SingleInstanceOwner::Request::toggle:
        return toggleMember;
    case SingleInstanceOwner::Request::hide:
        return hideMember;
    case SingleInstanceOwner::Request::quit:
        return quitMember;
    }
    // Reached only by a value outside the enum; the switch has no default, so a compiler can warn
    // about a request added without a member.
    return summonMember;
}
const QString bundleIdentifier = QStringLiteral("studio.hushwell.vantorel");

struct Candidate {
    qint32 pid;
    quint64 started;
};

std::optional<quint64> startTime(qint32 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return std::nullopt;
    return SingleInstanceDecision::startTime(stat.readAll());
}

// The graphical session of a process; none when its environment cannot be read.
std::optional<QByteArray> sessionOf(const QByteArray& base) {
    QFile file(QString::fromLatin1(base + "/environ"));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return SingleInstanceDecision::session(file.readAll());
}

// An unreadable environment becomes an empty session here, while `peers` keeps the missing value
// for other processes. A peer that cannot be read thus differs even from an empty session and is
// left out.
QByteArray ownSession() {
    return sessionOf("/proc/self").value_or(QByteArray());
}

// Whether the process runs the application rather than a one-shot command-line mode such as
// --print-stats, which owns no panel and hears no summons.
bool runsApplication(const QByteArray& base, const SingleInstanceOwner::ModeTest& selectsMode) {
    QFile file(QString::fromLatin1(base + "/cmdline"));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // The program path comes first, and the list ends with a terminating NUL.
    QList<QByteArray> words = file.readAll().split('\0');
    // "vantorel\0--hide\0" splits into "vantorel", "--hide" and "", and the two removals leave
    // "--hide". Even an empty file splits into one empty word, so there is a first word to remove.
    // Only one empty word is taken from the end, so a real empty last argument stays.
    words.removeFirst();
    if (!words.isEmpty() && words.last().isEmpty())
        words.removeLast();
    QStringList arguments;
    for (const QByteArray& word : std::as_const(words))
        arguments.append(QString::fromLocal8Bit(word));
    return !selectsMode(arguments);
}

// This process followed by every live process of the same user and graphical session running
// the application from the same executable file, earliest start first; equal start times keep
// this order.
QList<qint32> peers(qint32 own, const SingleInstanceOwner::ModeTest& selectsMode) {
    const QByteArray session = ownSession();
    // This process goes in first, and the stable sort keeps it ahead of a peer with the same start
    // time. An unreadable start time of its own counts as 0, the earliest possible.
    QList<Candidate> candidates{{own, startTime(own).value_or(0)}};
    struct stat self;
    if (::stat("/proc/self/exe", &self) != 0)
        return {own};
    const uid_t user = ::getuid();
    const QStringList entries =
        QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        bool numeric = false;
        const qint32 pid = entry.toInt(&numeric);
        if (!numeric)
            continue;
        const QByteArray base = "/proc/" + entry.toLatin1();
        // Device and inode identify the executable, so a different path or link to the same file
        // still matches. A copy started before the file was replaced has another inode and is not
        // found here; the lock still catches it, because its name depends on the session alone.
        struct stat process, exe;
        // A process that has ended (or a zombie) has no readable exe link and drops out here.
        if (::stat(base.constData(), &process) != 0 || process.st_uid != user ||
            ::stat((base + "/exe").constData(), &exe) != 0 || exe.st_dev != self.st_dev ||
            exe.st_ino != self.st_ino || sessionOf(base) != session ||
            !runsApplication(base, selectsMode))
            continue;
        // A process can end between the checks above and this read; without a start time it has no
        // place in the order and is dropped.
        if (const auto started = startTime(pid))
            candidates.append({pid, *started});
    }
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) { return a.started < b.started; });
    QList<qint32> ordered;
    for (const Candidate& candidate : std::as_const(candidates))
        ordered.append(candidate.pid);
    return ordered;
}

void failed(const QString& detail) {
    qCWarning(logInstance, "%s", qUtf8Printable(detail));
    qCCritical(logInstance,
               "Could not acquire the single-instance lock; refusing duplicate input ownership.");
}
} // namespace

QString SingleInstanceOwner::lockPath() {
    return XdgFolders::dataHome() + u'/' + bundleIdentifier + u'/' + lockName(ownSession());
}

// Hashing turns a session text of any length and content into a fixed, valid file name: 16 hex
// digits, the first 8 bytes of the digest. The same session must give the same name in each
// launch, or two instances would lock different files.
QString SingleInstanceOwner::lockName(const QByteArray& session) {
    const QByteArray digest = QCryptographicHash::hash(session, QCryptographicHash::Sha256);
    return QStringLiteral("instance-%1.lock").arg(QString::fromLatin1(digest.toHex().left(16)));
}

std::unique_ptr<SingleInstanceOwner> SingleInstanceOwner::acquire(const ModeTest& selectsMode,
                                                                  Request request) {
    const qint32 own = qint32(::getpid());
    // The process search comes before the lock because it yields a pid to address; a failed lock
    // attempt only tells that some process holds it.
    if (const auto existing = SingleInstanceDecision::existing(own, peers(own, selectsMode))) {
        relay(*existing, QDBusConnection::sessionBus(), request);
        return nullptr;
    }
    const QString path = lockPath();
    QString error;
    if (!PrivateFiles::makeFolder(QFileInfo(path).path(), &error)) {
        failed(error);
        return nullptr;
    }
    // An flock belongs to the open file description, which inherited descriptors share. Without
    // O_CLOEXEC a program started from here could keep the lock held after this process has ended.
    const int descriptor =
        ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (descriptor < 0) {
        failed(QStringLiteral("cannot open %1: %2").arg(path, qt_error_string(errno)));
        return nullptr;
    }
    // LOCK_NB makes a held lock fail at once instead of waiting for the owner to end. The holder's
    // pid is unknown here, so the request goes out with 0.
    if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        ::close(descriptor);
        relay(0, QDBusConnection::sessionBus(), request);
        return nullptr;
    }
    // The descriptor stays open on purpose: the owner object takes it over, and the lock lasts as
    // long as that object.
    return std::unique_ptr<SingleInstanceOwner>(new SingleInstanceOwner(descriptor));
}

bool SingleInstanceOwner::relayToRunning(const ModeTest& selectsMode, Request request) {
    const qint32 own = qint32(::getpid());
    if (const auto existing = SingleInstanceDecision::existing(own, peers(own, selectsMode))) {
        relay(*existing, QDBusConnection::sessionBus(), request);
        return true;
    }
    // Not made when missing: no instance has run in this session.
    const int descriptor = ::open(QFile::encodeName(lockPath()).constData(), O_RDWR | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    // The lock is tried only to learn whether it is held; if the attempt succeeds, the close below
    // gives it up again.
    const bool held = ::flock(descriptor, LOCK_EX | LOCK_NB) != 0;
    ::close(descriptor);
    if (held)
        relay(0, QDBusConnection::sessionBus(), request);
    return held;
}

// Closing the descriptor releases the lock. The file itself stays, since removing it could let one
// process lock the old file and another a new one of the same name.
SingleInstanceOwner::~SingleInstanceOwner() {
    ::close(m_descriptor);
}

// Blocks the caller for about 300 ms, three sends with 100 ms after each, while its event loop
// keeps running. The application object must exist by then. No answer is awaited, so the caller
// does not learn whether the request was heard.
void SingleInstanceOwner::relay(qint32 pid, QDBusConnection bus, Request request) {
    if (!bus.isConnected()) {
        qCDebug(logInstance, "No session bus; the summon for pid %d goes nowhere.", pid);
        return;
    }
    QDBusMessage message =
        QDBusMessage::createSignal(summonPath, summonInterface, memberOf(request));
    message << pid;
    // The second argument matches the two-argument slot `receiveToggle`; the other members carry
    // the addressed pid alone.
    if (request == Request::toggle)
        message << qint32(::getpid());
    // Repeated, because the instance addressed may still be finishing its own start-up.
    for (int attempt = 0; attempt < 3; ++attempt) {
        bus.send(message);
        QEventLoop wait;
        QTimer::singleShot(100, &wait, &QEventLoop::quit);
        wait.exec();
    }
}

SummonReceiver::SummonReceiver(QDBusConnection bus, QObject* parent)
    : SummonSource(parent) {
    // The empty service name accepts any sender, which is needed because each launch has its own
    // bus name.
    if (bus.connect(QString(), summonPath, summonInterface, summonMember, this, SLOT(receive(int))))
        qCDebug(logInstance, "Waiting for summons on the session bus.");
    else
        qCWarning(logInstance, "No session bus; later launches cannot summon this instance.");
    bus.connect(QString(), summonPath, summonInterface, settingsMember, this,
                SLOT(receiveSettings(int)));
    bus.connect(QString(), summonPath, summonInterface, toggleMember, this,
                SLOT(receiveToggle(int, int)));
    bus.connect(QString(), summonPath, summonInterface, hideMember, this, SLOT(receiveHide(int)));
    bus.connect(QString(), summonPath, summonInterface, quitMember, this, SLOT(receiveQuit(int)));
}

// Works only inside a slot called over D-Bus, where `message()` and `connection()` describe the
// current signal. The bus is asked for the sender's user; a name without an owner passes, while
// any other error counts as a refusal.
bool SummonReceiver::fromThisUser() const {
    const QDBusReply<uint> user = connection().interface()->serviceUid(message().service());
    if (user.isValid() ? user.value() == ::getuid()
                       : user.error().name() == u"org.freedesktop.DBus.Error.NameHasNoOwner")
        return true;
    qCWarning(logInstance, "Ignored a request from %s, a client of another user.",
              qUtf8Printable(message().service()));
    return false;
}

// The pid is passed on as sent, 0 included, and is not compared with this process's own; that is
// left to whoever handles the signal. The other slots do the same.
void SummonReceiver::receive(int pid) {
    if (fromThisUser())
        emit summoned(pid);
}

void SummonReceiver::receiveSettings(int pid) {
    if (fromThisUser())
        emit settingsSummoned(pid);
}

void SummonReceiver::receiveToggle(int pid, int requester) {
    // If requester 4242 sends its toggle three times, the first is recorded and emitted and the
    // other two stop here without another question to the bus. A refused sender is not recorded.
    if (m_toggledFor.contains(requester) || !fromThisUser())
        return;
    m_toggledFor.append(requester);
    // The seventeenth requester pushes out the oldest, so the list stays short in a long-running
    // instance.
    if (m_toggledFor.size() > rememberedToggles)
        m_toggledFor.removeFirst();
    emit toggleSummoned(pid);
}

void SummonReceiver::receiveHide(int pid) {
    if (fromThisUser())
        emit hideSummoned(pid);
}

void SummonReceiver::receiveQuit(int pid) {
    if (fromThisUser())
        emit quitSummoned(pid);
}

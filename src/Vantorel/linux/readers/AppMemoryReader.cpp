#include "AppMemoryReader.h"

#include "FileDescriptor.h"

#include "KernelText.h"
#include "ProcessText.h"
#include "TextFields.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Files kept open between samples at most, so that the descriptors of a busy machine stay well
// below the usual limit of 1024.
constexpr qsizetype maxHeldFiles = 512;

// Lookups of a new process's executable and unit: a launcher may move a process it started into
// the application's scope a moment after starting it.
constexpr int settlingLooks = 2;

// Entries written within this many seconds of reading them may change again under the same
// folder time stamp: file times advance in clock ticks, on some file systems in whole seconds.
constexpr qint64 racySeconds = 2;

// Bytes of a launcher script read for what it runs; launchers are short.
constexpr qsizetype scriptBytes = 64 * 1024;

std::optional<QString> realPath(const QString& path) {
    char resolved[PATH_MAX];
    if (!::realpath(QFile::encodeName(path).constData(), resolved))
        return std::nullopt;
    return QFile::decodeName(resolved);
}

std::optional<QByteArray> linkTarget(int folder, const QByteArray& path) {
    char target[PATH_MAX];
    const ssize_t length = ::readlinkat(folder, path.constData(), target, sizeof target);
    if (length <= 0 || length == ssize_t(sizeof target))
        return std::nullopt;
    return QByteArray(target, length);
}

std::optional<QByteArray> readAt(int folder, const QByteArray& path) {
    const FileDescriptor file(::openat(folder, path.constData(), O_RDONLY | O_CLOEXEC));
    QByteArray buffer;
    if (!file.isOpen())
        return std::nullopt;
    const std::optional<QByteArrayView> text = KernelFiles::readWholePiece(file.get(), buffer);
    return text ? std::optional(text->toByteArray()) : std::nullopt;
}

// The start of a script's text; none for a file that is not a script, such as a compiled program,
// which is not read further.
std::optional<QByteArray> scriptText(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.read(2) != "#!")
        return std::nullopt;
    return "#!" + file.read(scriptBytes);
}

} // namespace

AppMemoryReader::AppMemoryReader(AppMemoryReaderSetup setup)
    : m_setup(std::move(setup))
    , m_folders([this] {
        QStringList folders;
        for (const QString& data : QStringList{m_setup.dataHome} + m_setup.dataDirs)
            folders.append(data + QStringLiteral("/applications"));
        return folders;
    }()) {}

QList<AppMemoryRow> AppMemoryReader::sample(int limit) {
    if (m_racy || folderStamps() != m_stamps)
        refreshCatalog();
    const FileDescriptor folder(::open(QFile::encodeName(m_setup.roots.proc).constData(),
                                       O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    std::vector<ListedProcess> listed;
    // Only the numbered names are kept, and none is decoded: a sample lists /proc every few
    // seconds.
    if (folder.isOpen())
        KernelFiles::eachEntry(
            m_setup.roots.proc, [&listed](const KernelFiles::FolderEntry& entry) {
                if (const std::optional<int> pid = TextFields::decimal<int>(entry.name))
                    listed.push_back({*pid, entry.inode});
            });
    std::sort(listed.begin(), listed.end(),
              [](const ListedProcess& a, const ListedProcess& b) { return a.pid < b.pid; });
    std::map<int, KnownProcess> seen;
    QList<ProcessMemory> processes;
    for (const ListedProcess& entry : listed) {
        auto previous = m_known.extract(entry.pid);
        KnownProcess known = previous.empty() ? KnownProcess() : std::move(previous.mapped());
        if (std::optional<ProcessMemory> found = process(folder.get(), entry, known))
            processes.append(std::move(*found));
        if (known.holdsFile() || known.looks > 0)
            seen.emplace(entry.pid, std::move(known));
    }
    // What is left belongs to processes that ended.
    for (const auto& [pid, ended] : m_known)
        m_heldFiles -= ended.holdsFile();
    m_known = std::move(seen);
    QList<AppMemoryRow> rows;
    for (AppMemoryEntry& entry :
         AppMemoryRanking::top(AppMemoryRanking::withAncestorApplications(std::move(processes)),
                               limit, m_setup.locale)) {
        const QString icon = entry.bundlePath ? m_catalog.icon(*entry.bundlePath) : QString();
        rows.append({std::move(entry), icon});
    }
    return rows;
}

std::optional<quint64> AppMemoryReader::physicalMemory() {
    const std::optional<QByteArray> meminfo =
        KernelFiles::read(m_setup.roots.proc + QStringLiteral("/meminfo"));
    return meminfo ? KernelText::physicalMemory(*meminfo) : std::nullopt;
}

void AppMemoryReader::rest() {
    m_known.clear();
    m_heldFiles = 0;
}

QList<AppMemoryReader::FolderStamp> AppMemoryReader::folderStamps() const {
    QList<FolderStamp> stamps;
    for (const QString& folder : m_folders) {
        struct stat info;
        if (::stat(QFile::encodeName(folder).constData(), &info) == 0)
            stamps.append(std::pair<qint64, qint64>(info.st_mtim.tv_sec, info.st_mtim.tv_nsec));
        else
            stamps.append(std::nullopt);
    }
    return stamps;
}

void AppMemoryReader::refreshCatalog() {
    // Stamped before reading, so a change during the read shows as a new stamp next time.
    m_stamps = folderStamps();
    timespec now;
    ::clock_gettime(CLOCK_REALTIME, &now);
    m_racy = std::any_of(m_stamps.cbegin(), m_stamps.cend(), [&](const FolderStamp& stamp) {
        return stamp && stamp->first >= now.tv_sec - racySeconds;
    });

    AppCatalog catalog;
    for (const QString& folder : m_folders) {
        for (const QString& name : KernelFiles::entries(folder).value_or(QStringList())) {
            if (!name.endsWith(QLatin1StringView(".desktop")))
                continue;
            const QString path = folder + u'/' + name;
            const std::optional<QByteArray> text = KernelFiles::read(path);
            const std::optional<DesktopEntry> entry =
                text ? DesktopEntry::parse(*text, m_setup.locale) : std::nullopt;
            if (!entry)
                continue;
            catalog.add(name.chopped(8), path, *entry,
                        entry->program ? resolvedProgram(*entry->program) : ResolvedProgram());
        }
    }
    m_catalog = std::move(catalog);
}

// The paths a process running the program shows: links resolved, as the kernel reports the file
// it runs. An absolute program that does not exist here stays as written. A script is read for its
// interpreter and, for a shell script, the programs it replaces itself with.
ResolvedProgram AppMemoryReader::resolvedProgram(const DesktopProgram& program) const {
    if (program.kind != DesktopProgram::Kind::executable)
        return {};
    const std::optional<QString> file = searched(program.name);
    if (!file)
        return {QDir::isAbsolutePath(program.name) ? std::optional(program.name) : std::nullopt};
    ResolvedProgram resolved(realPath(*file).value_or(*file));
    const std::optional<QByteArray> text = scriptText(*resolved.executable);
    const std::optional<LauncherScript> script = text ? LauncherScript::parse(*text) : std::nullopt;
    if (!script)
        return resolved;
    if (const std::optional<QString> interpreter = searched(script->interpreter)) {
        resolved.interpreter = realPath(*interpreter).value_or(*interpreter);
        resolved.scriptPaths = QStringList{*file};
        if (*resolved.executable != *file)
            resolved.scriptPaths.append(*resolved.executable);
    }
    for (const QString& started : script->started) {
        if (const std::optional<QString> startedFile = searched(started))
            resolved.started.append(realPath(*startedFile).value_or(*startedFile));
    }
    return resolved;
}

// An absolute program if it exists, else a program name's first executable file on the search
// path.
std::optional<QString> AppMemoryReader::searched(const QString& program) const {
    if (QDir::isAbsolutePath(program))
        return QFile::exists(program) ? std::optional(program) : std::nullopt;
    if (program.isEmpty() || program.contains(u'/'))
        return std::nullopt;
    for (const QString& folder : m_setup.searchPath) {
        const QString candidate = folder + u'/' + program;
        struct stat info;
        const QByteArray encoded = QFile::encodeName(candidate);
        if (::stat(encoded.constData(), &info) == 0 && S_ISREG(info.st_mode) &&
            ::access(encoded.constData(), X_OK) == 0)
            return candidate;
    }
    return std::nullopt;
}

std::optional<ProcessMemory> AppMemoryReader::process(int folder, const ListedProcess& listed,
                                                      KnownProcess& known) {
    if (known.emptyProcess.isOpen()) {
        // Still the folder it was: a new process under the number has a folder of its own, with
        // another inode number, since the held folder keeps its number taken.
        if (listed.folderInode == known.folderInode)
            return std::nullopt;
        --m_heldFiles;
        known = KnownProcess();
    }
    const QByteArray pid = QByteArray::number(listed.pid);
    const std::optional<QByteArrayView> status = readStatus(folder, pid, known);
    if (status && ProcessText::withoutAddressSpace(*status)) {
        holdEmptyProcess(folder, pid, listed.folderInode, known);
        return std::nullopt;
    }
    const std::optional<quint64> footprint =
        status ? ProcessText::footprint(*status) : std::nullopt;
    if (!footprint || *footprint == 0)
        return std::nullopt;
    const QByteArrayView name = ProcessText::programName(*status);
    const int parent = ProcessText::parentID(*status).value_or(0);
    if (known.looks < settlingLooks || name != known.name) {
        known.name = name.toByteArray();
        lookUp(folder, pid, known);
    }
    if (!known.path)
        return std::nullopt;
    std::optional<AppBundle> bundle = m_catalog.forExecutable(*known.path);
    if (!bundle && !known.script.isEmpty())
        bundle = m_catalog.forScript(*known.path, known.script);
    return ProcessMemory{*known.path,
                         *footprint,
                         std::move(bundle),
                         known.applicationID ? m_catalog.forID(*known.applicationID) : std::nullopt,
                         listed.pid,
                         parent};
}

void AppMemoryReader::holdEmptyProcess(int folder, const QByteArray& pid, quint64 folderInode,
                                       KnownProcess& known) {
    const bool held = known.status.isOpen();
    known.status.reset();
    if (!held && m_heldFiles >= maxHeldFiles)
        return;
    known.emptyProcess =
        FileDescriptor(::openat(folder, pid.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    known.folderInode = folderInode;
    m_heldFiles += int(known.emptyProcess.isOpen()) - int(held);
}

// The status text now, from the file kept open or else opened afresh. A kept file that no longer
// reads belonged to a process that ended; one with the same number now is another process.
std::optional<QByteArrayView> AppMemoryReader::readStatus(int folder, const QByteArray& pid,
                                                          KnownProcess& known) {
    if (known.status.isOpen()) {
        if (const std::optional<QByteArrayView> text =
                KernelFiles::readWholePiece(known.status.get(), m_buffer))
            return text;
        --m_heldFiles;
        known = KnownProcess();
    }
    FileDescriptor file(::openat(folder, (pid + "/status").constData(), O_RDONLY | O_CLOEXEC));
    if (!file.isOpen())
        return std::nullopt;
    const std::optional<QByteArrayView> text = KernelFiles::readWholePiece(file.get(), m_buffer);
    if (text && m_heldFiles < maxHeldFiles) {
        known.status = std::move(file);
        ++m_heldFiles;
    }
    return text;
}

void AppMemoryReader::lookUp(int folder, const QByteArray& pid, KnownProcess& known) {
    ++known.looks;
    const std::optional<QByteArray> exe = linkTarget(folder, pid + "/exe");
    known.path = exe ? std::optional(ProcessText::executablePath(*exe)) : std::nullopt;
    const std::optional<QByteArray> cgroup = readAt(folder, pid + "/cgroup");
    known.applicationID = cgroup ? ProcessText::applicationID(*cgroup) : std::nullopt;
    known.script.clear();
    if (known.path && AppCatalog::isGenericProgram(*known.path)) {
        if (const std::optional<QByteArray> arguments = readAt(folder, pid + "/cmdline"))
            known.script = ProcessText::scriptArgument(*arguments);
    }
}

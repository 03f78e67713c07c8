/*
 * Lists the apps that use the most memory. Each sample() walks the numeric folders of proc, turns
 * every readable process into a footprint with the desktop entries it matches, and leaves grouping
 * and order to AppMemoryRanking. The matches come from a catalog of desktop files that is kept
 * between calls and read again only when the applications folders may have changed. m_stamps,
 * m_racy and m_catalog belong together: refreshCatalog() sets all three, and it has to run before
 * process() looks anything up.
 */
#include "AppMemoryReader.h"

#include "KernelText.h"
#include "ProcessText.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Entries written within this many seconds of reading them may change again under the same
// folder time stamp: file times advance in clock ticks, on some file systems in whole seconds.
constexpr qint64 racySeconds = 2;

// Absolute paths of a colon-separated list; relative ones are not meant for us.
QStringList absolutePaths(const QString& list) {
    QStringList paths;
    for (const QString& path : list.split(u':', Qt::SkipEmptyParts)) {
        if (QDir::isAbsolutePath(path))
            paths.append(path);
    }
    return paths;
}

// realpath() follows every link and fails when a part of the path is missing, so an empty result
// also tells that the file does not exist. It may write up to PATH_MAX bytes, which sets the size
// of the buffer.
std::optional<QString> realPath(const QString& path) {
    char resolved[PATH_MAX];
    if (!::realpath(QFile::encodeName(path).constData(), resolved))
        return std::nullopt;
    return QFile::decodeName(resolved);
}

// Only ASCII digits count, whereas QChar::isDigit() would also accept those of other scripts. An
// empty name is refused.
bool isDigits(QStringView name) {
    for (QChar c : name) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return !name.isEmpty();
}

std::optional<QByteArray> linkTarget(const QString& path) {
    char target[PATH_MAX];
    const ssize_t length = ::readlink(QFile::encodeName(path).constData(), target, sizeof target);
    // readlink() adds no ending zero and does not report a cut, so a target that fills the buffer
    // may be incomplete and counts as a failure.
    if (length <= 0 || length == ssize_t(sizeof target))
        return std::nullopt;
    return QByteArray(target, length);
}

} // namespace

QString AppMemoryReaderSetup::defaultDataHome() {
    const QString set = qEnvironmentVariable("XDG_DATA_HOME");
    // An unset variable reads as an empty string, which is not absolute, so unset, empty and
    // relative values all lead to the folder under home.
    return QDir::isAbsolutePath(set) ? set : QDir::homePath() + QStringLiteral("/.local/share");
}

QStringList AppMemoryReaderSetup::defaultDataDirs() {
    const QStringList set = absolutePaths(qEnvironmentVariable("XDG_DATA_DIRS"));
    // A list with nothing but relative paths counts as unset: "share:data" gives both defaults,
    // "share:/opt/share" gives /opt/share alone.
    return set.isEmpty() ? QStringList{"/usr/local/share", "/usr/share"} : set;
}

QStringList AppMemoryReaderSetup::defaultSearchPath() {
    return absolutePaths(qEnvironmentVariable("PATH"));
}

AppMemoryReader::AppMemoryReader(AppMemoryReaderSetup setup)
    : m_setup(std::move(setup))
    , m_folders([this] {
        // The parameter has been moved from by now, so this reads m_setup. That needs m_setup
        // declared before m_folders in the class, since members are initialised in the order of
        // their declaration.
        QStringList folders;
        for (const QString& data : QStringList{m_setup.dataHome} + m_setup.dataDirs)
            folders.append(data + QStringLiteral("/applications"));
        return folders;
    }()) {}

QList<AppMemoryRow> AppMemoryReader::sample(int limit) {
    // After a racy reading equal stamps prove nothing, so the catalog is read again without
    // comparing them.
    if (m_racy || folderStamps() != m_stamps)
        refreshCatalog();
    QList<ProcessMemory> processes;
    for (const QString& name : KernelFiles::entries(m_setup.roots.proc).value_or(QStringList())) {
        if (!isDigits(name))
            continue;
        // A process may end between the listing and this read; it then yields nothing and is
        // skipped.
        if (std::optional<ProcessMemory> found = process(name))
            processes.append(std::move(*found));
    }
    QList<AppMemoryRow> rows;
    for (AppMemoryEntry& entry : AppMemoryRanking::top(processes, limit, m_setup.locale)) {
        // The icon is looked up first because the next line moves the entry, and its bundle path
        // with it, into the row.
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

QList<AppMemoryReader::FolderStamp> AppMemoryReader::folderStamps() const {
    QList<FolderStamp> stamps;
    for (const QString& folder : m_folders) {
        struct stat info;
        // A missing folder gets an empty stamp instead of being left out, so stamps stay in step
        // with m_folders and creating or removing the folder shows as a difference.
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
    // With the clock at 100 s, a stamp of 98 s or later marks the reading as racy and the next
    // sample() reads everything again; 97 s does not. Whole seconds are enough for this test.
    m_racy = std::any_of(m_stamps.cbegin(), m_stamps.cend(), [&](const FolderStamp& stamp) {
        return stamp && stamp->first >= now.tv_sec - racySeconds;
    });

    // Filled apart from m_catalog and moved in at the end, so entries whose files have gone do not
    // linger.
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
            const std::optional<QString> program =
                entry->program ? resolvedProgram(*entry->program) : std::nullopt;
            // The id is the file name without the 8 characters of ".desktop":
            // "org.example.App.desktop" becomes "org.example.App". An entry without a resolved
            // program is added all the same.
            catalog.add(name.chopped(8), path, *entry, program);
        }
    }
    m_catalog = std::move(catalog);
}

// The path a process running the program shows as its executable: links resolved, as the
// kernel reports the file it runs. An absolute program that does not exist here stays as written.
std::optional<QString> AppMemoryReader::resolvedProgram(const DesktopProgram& program) const {
    if (program.kind != DesktopProgram::Kind::executable)
        return std::nullopt;
    if (QDir::isAbsolutePath(program.name))
        return realPath(program.name).value_or(program.name);
    // A relative path with a slash depends on a working folder that is not known here, and a shell
    // would not look for it on the search path either.
    if (program.name.contains(u'/'))
        return std::nullopt;
    // The first match in list order wins, as when a shell runs the name. Folders usually carry the
    // execute bit too, hence the test for a regular file.
    for (const QString& folder : m_setup.searchPath) {
        const QString candidate = folder + u'/' + program.name;
        struct stat info;
        const QByteArray encoded = QFile::encodeName(candidate);
        if (::stat(encoded.constData(), &info) == 0 && S_ISREG(info.st_mode) &&
            ::access(encoded.constData(), X_OK) == 0)
            return realPath(candidate);
    }
    return std::nullopt;
}

std::optional<ProcessMemory> AppMemoryReader::process(const QString& pid) const {
    const QString folder = m_setup.roots.proc + u'/' + pid;
    const std::optional<QByteArray> status = KernelFiles::read(folder + QStringLiteral("/status"));
    const std::optional<quint64> footprint =
        status ? ProcessText::footprint(*status) : std::nullopt;
    if (!footprint || *footprint == 0)
        return std::nullopt;
    // Kernel threads have no executable, and the link of another user's process is usually
    // unreadable without privileges; such processes are left out.
    const std::optional<QByteArray> exe = linkTarget(folder + QStringLiteral("/exe"));
    if (!exe)
        return std::nullopt;
    ProcessMemory process{ProcessText::executablePath(*exe), *footprint, std::nullopt,
                          std::nullopt};
    // Bundle and owner are found independently: one from the file being run, the other from the
    // application id in the control group. A process without such an id keeps an empty owner.
    process.bundle = m_catalog.forExecutable(process.path);
    const std::optional<QByteArray> cgroup = KernelFiles::read(folder + QStringLiteral("/cgroup"));
    if (const std::optional<QString> id =
            cgroup ? ProcessText::applicationID(*cgroup) : std::nullopt)
        process.owner = m_catalog.forID(*id);
    return process;
}

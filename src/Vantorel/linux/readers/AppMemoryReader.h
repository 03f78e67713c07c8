#pragma once

#include "PlatformLayer.h"

#include "AppCatalog.h"
#include "AppMemorySource.h"
#include "KernelFiles.h"
#include "XdgFolders.h"

#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <map>
#include <optional>

// Where the apps-by-memory reader looks; tests point it at fixture trees. The defaults are the
// XDG base directories and the program search path of this process's environment.
struct AppMemoryReaderSetup {
    KernelRoots roots;
    // $XDG_DATA_HOME, else ~/.local/share: its applications folder comes first.
    QString dataHome = XdgFolders::dataHome();
    // $XDG_DATA_DIRS, else /usr/local/share and /usr/share.
    QStringList dataDirs = XdgFolders::dataDirs();
    // $PATH: where a desktop entry's program given by name is looked up.
    QStringList searchPath = XdgFolders::absolutePaths(qEnvironmentVariable("PATH"));
    // Names the applications and orders rows of equal size.
    QLocale locale;
};

// Reads every process's memory footprint and the application it belongs to from /proc and the
// desktop entries. The entries are read once and again only after an applications folder changed.
// Each process's status file stays open between samples (up to a limit), and its executable,
// systemd unit and, for an interpreter, its script are looked up again only while it is new or
// after it ran another program; a kernel thread is read once. A launcher script an entry starts is
// read with the entries, for the programs it runs. Opening and reading the short /proc files is
// most of a sample's cost.
class AppMemoryReader : public AppMemorySource {
public:
    explicit AppMemoryReader(AppMemoryReaderSetup setup = {});

    QList<AppMemoryRow> sample(int limit) override;
    std::optional<quint64> physicalMemory() override;
    void rest() override;

private:
    // A folder's modification time, or none while it does not exist.
    using FolderStamp = std::optional<std::pair<qint64, qint64>>;

    QList<FolderStamp> folderStamps() const;
    void refreshCatalog();
    ResolvedProgram resolvedProgram(const DesktopProgram& program) const;
    std::optional<QString> searched(const QString& program) const;
    // What is kept of a process between samples.
    struct KnownProcess {
        FileDescriptor status;
        // In place of `status` for a process without an address space (a kernel thread, or one
        // that ended), which never gets one: nothing of it is read again while /proc lists its
        // folder under the same inode number. The folder is held so that no new one gets it.
        FileDescriptor emptyProcess;
        quint64 folderInode = 0;
        // The program name of the status file when `path` and `applicationID` were read.
        QByteArray name;
        int looks = 0;
        std::optional<QString> path;
        std::optional<QString> applicationID;
        // What an interpreter was started with; empty for other programs.
        QString script;

        bool holdsFile() const { return status.isOpen() || emptyProcess.isOpen(); }
    };
    // A numbered folder of /proc as a sample lists it.
    struct ListedProcess {
        int pid;
        quint64 folderInode;
    };
    std::optional<ProcessMemory> process(int folder, const ListedProcess& listed,
                                         KnownProcess& known);
    std::optional<QByteArrayView> readStatus(int folder, const QByteArray& pid,
                                             KnownProcess& known);
    void holdEmptyProcess(int folder, const QByteArray& pid, quint64 folderInode,
                          KnownProcess& known);
    void lookUp(int folder, const QByteArray& pid, KnownProcess& known);

    const AppMemoryReaderSetup m_setup;
    // The applications folders, the user's first.
    const QStringList m_folders;
    QList<FolderStamp> m_stamps;
    // A folder changed so recently when the entries were read that a change right after might
    // carry the same time stamp; the entries are read again at the next sample.
    bool m_racy = true;
    AppCatalog m_catalog;
    std::map<int, KnownProcess> m_known;
    qsizetype m_heldFiles = 0;
    QByteArray m_buffer;
};

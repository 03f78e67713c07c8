#pragma once

#include <QByteArrayView>
#include <QString>

#include <optional>
#include <vector>

// Pure parsers of the per-process texts under /proc: those the apps-by-memory reader uses, and the
// program's own map of its memory. Text that is malformed or cut short gives an absent reading.
namespace ProcessText {

// /proc/PID/status: RssAnon + VmSwap in bytes, the memory only this process holds. Absent for
// kernel threads and exited processes, which have no such lines.
std::optional<quint64> footprint(QByteArrayView procStatus);

// /proc/PID/status: whether the whole text shows no address space, as for a kernel thread or a
// process that ended; neither ever gets one.
bool withoutAddressSpace(QByteArrayView procStatus);

// /proc/PID/status: the program's name, as the kernel sets it on every exec; empty when the text
// does not start with a whole Name line.
QByteArrayView programName(QByteArrayView procStatus);

// /proc/PID/status: the process id of the parent; absent without a readable PPid line.
std::optional<int> parentID(QByteArrayView procStatus);

// /proc/PID/cmdline: the script an interpreter was started with, its first argument that is not
// an option ("/bin/sh -e /usr/bin/launcher --flag" -> "/usr/bin/launcher"); empty for none.
QString scriptArgument(QByteArrayView procCmdline);

// /proc/PID/cgroup: the application id of the systemd unit the process runs in (see
// `unitApplicationID`); absent when that unit is not an application's. The named systemd
// hierarchy is preferred when present, as on cgroup-v1 systems only it tracks the units.
std::optional<QString> applicationID(QByteArrayView procCgroup);

// The application id in a unit named app[-<launcher>]-<id>-<random>.scope or
// app[-<launcher>]-<id>[@<random>].service, with systemd's escaping undone ("\x2d" for '-').
// A name whose parts cannot be told apart, or an id that could not name a desktop file, gives
// none.
std::optional<QString> unitApplicationID(QByteArrayView unitName);

// The target of /proc/PID/exe: the executable's path, without the " (deleted)" the kernel adds
// once the file was removed or replaced, as after an upgrade.
QString executablePath(QByteArrayView exeLink);

// A range of addresses of a process's memory and how much of it is resident.
struct MappedRange {
    quint64 start = 0;
    quint64 end = 0;
    quint64 residentBytes = 0;
    bool operator==(const MappedRange&) const = default;
};

// /proc/PID/smaps: the mappings whose resident pages can be unmapped without changing what they
// hold, as a file's page is mapped again from the file: backed by a file, never writable, with
// no page copied out of the file, not locked, not a device's memory, and with resident pages.
// A mapping whose fields cannot all be read is left out. Absent for a text cut short.
std::optional<std::vector<MappedRange>> unmappableFilePages(QByteArrayView procSmaps);

} // namespace ProcessText

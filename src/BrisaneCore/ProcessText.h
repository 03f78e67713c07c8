#pragma once

#include <QByteArrayView>
#include <QString>

#include <optional>

// Pure parsers of the per-process texts under /proc that the apps-by-memory reader uses. Text that
// is malformed or cut short gives an absent reading.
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

} // namespace ProcessText

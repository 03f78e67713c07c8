#pragma once

#include "PlatformLayer.h"

#include "FileDescriptor.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// Where a reader finds the kernel's file systems; tests point these at fixture trees.
struct KernelRoots {
    QString proc = QStringLiteral("/proc");
    QString sys = QStringLiteral("/sys");
    QString dev = QStringLiteral("/dev");

    bool operator==(const KernelRoots&) const = default;
};

namespace KernelFiles {
// The whole file, none when it cannot be opened or read. Kernel files report a size of 0, so
// this reads until the end rather than trusting the size.
std::optional<QByteArray> read(const QString& path);
// The whole text of an open file from its start into `buffer`, which grows as needed; none on a
// read error. The view is valid until `buffer` changes.
std::optional<QByteArrayView> readWhole(int fd, QByteArray& buffer);

// The same for a file the kernel writes in one piece, as the per-process files under /proc: a read
// that leaves room in `buffer` has the whole text, which saves the kernel writing it a second
// time for the empty read that ends the text otherwise.
std::optional<QByteArrayView> readWholePiece(int fd, QByteArray& buffer);

// One name in a folder as the file system lists it, with the inode number it gives.
struct FolderEntry {
    // Valid only during the visit.
    QByteArrayView name;
    quint64 inode;
};

// Visits every entry of `folder` but "." and "..", in the file system's order; false when it
// cannot be listed. Nothing is decoded, for callers that list big folders often.
bool eachEntry(const QString& folder, const std::function<void(const FolderEntry&)>& visit);

// The names in `folder` (without "." and ".."), sorted, none when it cannot be listed.
std::optional<QStringList> entries(const QString& folder);
} // namespace KernelFiles

// A kernel file read every tick. The descriptor stays open and every read starts at offset 0,
// which makes the kernel write the text afresh: a tick saves an open and a close per file, the
// dearer part of reading a short kernel file.
class KernelFile {
public:
    // How the kernel writes the file: in one piece (the per-process files, stat, meminfo,
    // pressure), where a read that leaves room has it all, or record by record (net/dev,
    // diskstats, mountinfo), where only an empty read ends it.
    enum class Written { recordByRecord, inOnePiece };

    explicit KernelFile(const QString& path, Written written = Written::recordByRecord);

    // The whole text now, valid until the next read; none when the file cannot be opened or read
    // (it is opened again next time).
    std::optional<QByteArrayView> read();

private:
    QByteArray m_path;
    Written m_written;
    FileDescriptor m_file;
    QByteArray m_buffer;
};

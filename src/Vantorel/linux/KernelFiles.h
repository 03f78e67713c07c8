#pragma once

#include "PlatformLayer.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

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
// The names in `folder` (without "." and ".."), none when it cannot be listed.
std::optional<QStringList> entries(const QString& folder);
} // namespace KernelFiles

// A kernel file read every tick. The descriptor stays open and every read starts at offset 0,
// which makes the kernel write the text afresh: a tick saves an open and a close per file, the
// dearer part of reading a short kernel file.
class KernelFile {
public:
    explicit KernelFile(const QString& path);
    ~KernelFile();
    KernelFile(const KernelFile&) = delete;
    KernelFile& operator=(const KernelFile&) = delete;

    // The whole text now, valid until the next read; none when the file cannot be opened or read
    // (it is opened again next time).
    std::optional<QByteArrayView> read();

private:
    QByteArray m_path;
    int m_fd = -1;
    QByteArray m_buffer;
};

/*
 * Reads kernel text files and folder listings with plain system calls. KernelFile keeps its
 * descriptor and buffer between reads, and because the readers use pread from offset 0, an open
 * file can be read again without seeking. The views they return point into the buffer passed in,
 * so they hold only until that buffer is next read into or changed.
 */
#include "KernelFiles.h"

#include <QFile>

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

std::optional<QByteArray> KernelFiles::read(const QString& path) {
    KernelFile file(path);
    const std::optional<QByteArrayView> text = file.read();
    if (!text)
        return std::nullopt;
    // Copied because the view points into the buffer of `file`, which ends with this function.
    return text->toByteArray();
}

bool KernelFiles::eachEntry(const QString& folder,
                            const std::function<void(const FolderEntry&)>& visit) {
    DIR* directory = ::opendir(QFile::encodeName(folder).constData());
    if (!directory)
        return false;
    while (const dirent* entry = ::readdir(directory)) {
        const QByteArrayView name(entry->d_name);
        // The name lies in readdir's own storage, so a visitor that keeps it must copy it.
        if (name != "." && name != "..")
            visit({name, quint64(entry->d_ino)});
    }
    ::closedir(directory);
    return true;
}

std::optional<QStringList> KernelFiles::entries(const QString& folder) {
    QStringList names;
    if (!eachEntry(folder, [&names](const FolderEntry& entry) {
            names.append(QString::fromLocal8Bit(entry.name)); // as QFile::decodeName
        }))
        return std::nullopt;
    names.sort();
    return names;
}

std::optional<QByteArrayView> KernelFiles::readWhole(int fd, QByteArray& buffer) {
    if (buffer.isEmpty())
        buffer.resize(4096);
    qsizetype size = 0;
    for (;;) {
        // With no room left, pread would be asked for zero bytes and its 0 would look like the end
        // of the text; 4096 bytes grow to 8192 first.
        if (size == buffer.size())
            buffer.resize(buffer.size() * 2);
        const ssize_t got =
            ::pread(fd, buffer.data() + size, size_t(buffer.size() - size), off_t(size));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return std::nullopt;
        // Only an empty read ends the text: a file the kernel writes record by record hands
        // out at most about a page per read, ending on a whole line well before the end.
        if (got == 0)
            return QByteArrayView(buffer.constData(), size);
        size += got;
    }
}

std::optional<QByteArrayView> KernelFiles::readWholePiece(int fd, QByteArray& buffer) {
    if (buffer.isEmpty())
        buffer.resize(4096);
    ssize_t got;
    do
        got = ::pread(fd, buffer.data(), size_t(buffer.size()), 0);
    while (got < 0 && errno == EINTR);
    if (got < 0)
        return std::nullopt;
    // A read that leaves room in the buffer has brought the whole text. One that fills it, 4096 of
    // 4096, may have been cut off, so the text is read again from the start with a growing buffer.
    if (got < buffer.size())
        return QByteArrayView(buffer.constData(), got);
    return readWhole(fd, buffer);
}

KernelFile::KernelFile(const QString& path, Written written)
    : m_path(QFile::encodeName(path))
    , m_written(written) {}

std::optional<QByteArrayView> KernelFile::read() {
    if (!m_file.isOpen())
        m_file = FileDescriptor(::open(m_path.constData(), O_RDONLY | O_CLOEXEC));
    if (!m_file.isOpen())
        return std::nullopt;
    const std::optional<QByteArrayView> text =
        m_written == Written::inOnePiece ? KernelFiles::readWholePiece(m_file.get(), m_buffer)
                                         : KernelFiles::readWhole(m_file.get(), m_buffer);
    // Dropping the descriptor makes the next read() open the path anew.
    if (!text)
        m_file.reset();
    return text;
}

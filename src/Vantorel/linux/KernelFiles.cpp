/*
 * Reads kernel files to their end and lists folders, reporting failure as an empty optional, while
 * an empty file is a valid empty text. KernelFile keeps its descriptor and buffer from read to
 * read; KernelFiles::read() uses one just once.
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
    // The view points into the buffer of the local file object, so the bytes are copied before
    // that goes away.
    return text->toByteArray();
}

std::optional<QStringList> KernelFiles::entries(const QString& folder) {
    DIR* directory = ::opendir(QFile::encodeName(folder).constData());
    if (!directory)
        return std::nullopt;
    QStringList names;
    while (const dirent* entry = ::readdir(directory)) {
        const QByteArrayView name(entry->d_name);
        if (name != "." && name != "..")
            names.append(QFile::decodeName(entry->d_name));
    }
    ::closedir(directory);
    // readdir() promises no order; sorting gives callers the same sequence each time.
    names.sort();
    return names;
}

KernelFile::KernelFile(const QString& path)
    : m_path(QFile::encodeName(path)) {}

KernelFile::~KernelFile() {
    if (m_fd >= 0)
        ::close(m_fd);
}

std::optional<QByteArrayView> KernelFile::read() {
    if (m_fd < 0)
        m_fd = ::open(m_path.constData(), O_RDONLY | O_CLOEXEC);
    if (m_fd < 0)
        return std::nullopt;
    if (m_buffer.isEmpty())
        m_buffer.resize(4096);
    qsizetype size = 0;
    for (;;) {
        // The buffer doubles when full, from 4096 to 8192 and so on. Without this pread() would be
        // asked for 0 bytes, and its answer of 0 would pass for the end of the file.
        if (size == m_buffer.size())
            m_buffer.resize(m_buffer.size() * 2);
        const ssize_t got =
            ::pread(m_fd, m_buffer.data() + size, size_t(m_buffer.size() - size), off_t(size));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            ::close(m_fd);
            // Makes the next read open the file again and keeps the destructor from closing the
            // descriptor twice.
            m_fd = -1;
            return std::nullopt;
        }
        // Only an empty read ends the text: a file the kernel writes record by record hands
        // out at most about a page per read, ending on a whole line well before the end.
        if (got == 0)
            return QByteArrayView(m_buffer.constData(), size);
        size += got;
    }
}

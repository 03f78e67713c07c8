#include "PrivateFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace {
void setError(QString* error, const QString& text) {
    if (error)
        *error = text;
}
} // namespace

bool PrivateFiles::makeFolder(const QString& path, QString* error) {
    const QString clean =
        QDir::cleanPath(QDir::isAbsolutePath(path) ? path : QDir::current().absoluteFilePath(path));
    qsizetype end = 0;
    while (end < clean.size()) {
        end = clean.indexOf(u'/', end + 1);
        if (end < 0)
            end = clean.size();
        const QByteArray part = QFile::encodeName(clean.left(end));
        if (::mkdir(part.constData(), 0700) == 0 || errno == EEXIST)
            continue;
        setError(error,
                 QStringLiteral("cannot create %1: %2")
                     .arg(QFile::decodeName(part), QString::fromLocal8Bit(std::strerror(errno))));
        return false;
    }
    if (!QFileInfo(clean).isDir()) {
        setError(error, QStringLiteral("%1 is not a folder").arg(clean));
        return false;
    }
    return true;
}

bool PrivateFiles::writeAtomically(const QString& path, const QByteArray& data, QString* error) {
    QSaveFile file(path);
    // Unbuffered: a failure while QSaveFile flushes its buffer on commit goes unnoticed and the
    // file is replaced by a truncated one; written directly, the failure cancels the commit.
    const bool written = file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) &&
                         file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) &&
                         file.write(data) == data.size() && file.commit();
    if (!written) {
        setError(error, QStringLiteral("cannot write %1: %2").arg(path, file.errorString()));
        file.cancelWriting();
    }
    return written;
}

#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <sys/stat.h>

// Permission bits of a file or folder as the kernel reports them; 0 when it does not exist.
inline mode_t modeOf(const QString& path) {
    struct stat info;
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// The whole file, or empty when it cannot be read.
inline QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Replaces the file's contents with `text`, making its folder first; false when that fails.
inline bool writeFile(const QString& path, const QByteArray& text) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text) == text.size();
}

// A private copy of the built program in `folder`: bin/vantorel beside a link to the built
// libexec/, where the program's entry loads the application from. Returns the copy's path, or
// an empty string when it could not be made.
inline QString copyProgram(const QString& folder) {
    const QString program = folder + QStringLiteral("/bin/vantorel");
    const bool made = QDir(folder).mkpath(QStringLiteral("bin")) &&
                      QFile::link(QStringLiteral(VANTOREL_BIN_DIR "/../libexec"),
                                  folder + QStringLiteral("/libexec")) &&
                      QFile::copy(QStringLiteral(VANTOREL_BIN_DIR "/vantorel"), program);
    return made ? program : QString();
}

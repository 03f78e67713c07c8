/*
 * Reads folder settings from the environment and keeps only absolute paths, so an unset, empty or
 * wholly relative variable leads to the built-in default folders.
 */
#include "XdgFolders.h"

#include <QDir>

QStringList XdgFolders::absolutePaths(const QString& list) {
    QStringList paths;
    // For "/a::b:/c" the result is /a and /c: the split drops the empty entry and "b" is relative.
    for (const QString& path : list.split(u':', Qt::SkipEmptyParts)) {
        if (QDir::isAbsolutePath(path))
            paths.append(path);
    }
    return paths;
}

QString XdgFolders::dataHome() {
    const QString set = qEnvironmentVariable("XDG_DATA_HOME");
    return QDir::isAbsolutePath(set) ? set : QDir::homePath() + QStringLiteral("/.local/share");
}

QStringList XdgFolders::dataDirs() {
    const QStringList set = absolutePaths(qEnvironmentVariable("XDG_DATA_DIRS"));
    return set.isEmpty() ? QStringList{"/usr/local/share", "/usr/share"} : set;
}

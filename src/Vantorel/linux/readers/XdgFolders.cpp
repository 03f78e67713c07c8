/*
 * Works out the configuration and data folders from the XDG environment variables, with defaults.
 * A relative value counts as unset: homeFolder ignores it, and dataDirs uses its defaults once
 * absolutePaths leaves nothing.
 */
#include "XdgFolders.h"

#include <QDir>

QStringList XdgFolders::absolutePaths(const QString& list) {
    QStringList paths;
    for (const QString& path : list.split(u':', Qt::SkipEmptyParts)) {
        if (QDir::isAbsolutePath(path))
            paths.append(path);
    }
    return paths;
}

namespace {
QString homeFolder(const char* variable, const QString& fallback) {
    const QString set = qEnvironmentVariable(variable);
    // An unset variable reads as an empty string, which is not absolute, so it takes the fallback
    // too.
    return QDir::isAbsolutePath(set) ? QDir::cleanPath(set) : QDir::homePath() + u'/' + fallback;
}
} // namespace

QString XdgFolders::configHome() {
    return homeFolder("XDG_CONFIG_HOME", QStringLiteral(".config"));
}

QString XdgFolders::dataHome() {
    return homeFolder("XDG_DATA_HOME", QStringLiteral(".local/share"));
}

QStringList XdgFolders::dataDirs() {
    const QStringList set = absolutePaths(qEnvironmentVariable("XDG_DATA_DIRS"));
    return set.isEmpty() ? QStringList{"/usr/local/share", "/usr/share"} : set;
}

QStringList XdgFolders::dataFolders() {
    return QStringList{dataHome()} + dataDirs();
}

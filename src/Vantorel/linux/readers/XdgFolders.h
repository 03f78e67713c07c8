#pragma once

#include "PlatformLayer.h"

#include <QString>
#include <QStringList>

// Folder lists of this process's environment, read as the XDG base-directory rules say: relative
// entries are not meant for us and are left out.
namespace XdgFolders {
// The absolute entries of a colon-separated list of folders.
QStringList absolutePaths(const QString& list);
// $XDG_CONFIG_HOME, else ~/.config.
QString configHome();
// $XDG_DATA_HOME, else ~/.local/share.
QString dataHome();
// $XDG_DATA_DIRS, else /usr/local/share and /usr/share.
QStringList dataDirs();
// Every data folder in the order they are searched: dataHome(), then dataDirs().
QStringList dataFolders();
} // namespace XdgFolders

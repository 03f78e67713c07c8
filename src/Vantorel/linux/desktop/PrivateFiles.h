#pragma once

#include "PlatformLayer.h"

#include <QByteArray>
#include <QString>

// The way every file of the program is written: files 0600, folders 0700, replaced atomically so
// that a crash never leaves half a file.
namespace PrivateFiles {
// Creates `path` and any missing parents with mode 0700; existing folders are left as they are.
bool makeFolder(const QString& path, QString* error = nullptr);

// Replaces `path` with `data` (mode 0600) through a temporary file in the same folder. On failure
// the previous file is untouched.
bool writeAtomically(const QString& path, const QByteArray& data, QString* error = nullptr);
} // namespace PrivateFiles

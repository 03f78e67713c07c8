#pragma once

#include "AppMemoryRanking.h"
#include "DesktopEntry.h"

#include <QHash>
#include <QString>
#include <QStringView>

#include <optional>

// The applications that desktop entries describe, and which of them a process belongs to.
class AppCatalog {
public:
    // Adds the entry of desktop file id `id` (the file "<id>.desktop") found at `path`. Entries
    // come in order of precedence, the user's folder first: an id keeps its first entry, and a
    // hidden first entry hides the id. `executable` is the entry's program resolved to the path a
    // running process shows; absent when the reader could not find it.
    void add(const QString& id, const QString& path, const DesktopEntry& entry,
             const std::optional<QString>& executable);

    // The application of a systemd unit's application id.
    std::optional<AppBundle> forID(const QString& id) const;
    // The application whose program the executable is: an entry's resolved program, or, for a
    // path inside /snap/<name>/, the entry that starts that snap. Entries with NoDisplay are not
    // matched by their program; the first entry of a program wins.
    std::optional<AppBundle> forExecutable(QStringView executable) const;
    // The icon name or image path of the application whose entry is at `path`; empty for none.
    QString icon(const QString& path) const;

    // Shells, interpreters and launchers that many entries start: matching processes by them
    // would charge every script to one application.
    static bool isGenericProgram(QStringView program);

private:
    // Absent for an id that a hidden entry took.
    QHash<QString, std::optional<AppBundle>> m_byID;
    QHash<QString, AppBundle> m_byExecutable;
    QHash<QString, AppBundle> m_bySnap;
    QHash<QString, QString> m_icons;
};

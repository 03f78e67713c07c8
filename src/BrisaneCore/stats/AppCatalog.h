#pragma once

#include "AppMemoryRanking.h"
#include "DesktopEntry.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

// What the reader found of an entry's program on this machine, each path as a process running it
// shows it (links resolved).
struct ResolvedProgram {
    // Absent when the program could not be found.
    std::optional<QString> executable;
    // For a launcher script: the programs it replaces itself with.
    QStringList started;
    // For a script: its interpreter, and the paths the script goes by on the interpreter's
    // command line (as the entry names it, and with links resolved).
    std::optional<QString> interpreter;
    QStringList scriptPaths;

    ResolvedProgram(std::optional<QString> executable = std::nullopt)
        : executable(std::move(executable)) {}
};

// The applications that desktop entries describe, and which of them a process belongs to.
class AppCatalog {
public:
    // Adds the entry of desktop file id `id` (the file "<id>.desktop") found at `path`. Entries
    // come in order of precedence, the user's folder first: an id keeps its first entry, and a
    // hidden first entry hides the id.
    void add(const QString& id, const QString& path, const DesktopEntry& entry,
             const ResolvedProgram& program);

    // The application of a systemd unit's application id.
    std::optional<AppBundle> forID(const QString& id) const;
    // The application whose program the executable is: an entry's resolved program, or, for a
    // path inside /snap/<name>/, the entry that starts that snap. Entries with NoDisplay are not
    // matched by their program; the first entry of a program wins.
    // A program a launcher script starts counts after every entry's own program.
    std::optional<AppBundle> forExecutable(QStringView executable) const;
    // The application whose launcher script an interpreter runs, `script` being the process's
    // script argument.
    std::optional<AppBundle> forScript(QStringView interpreter, QStringView script) const;
    // The icon name or image path of the application whose entry is at `path`; empty for none.
    QString icon(const QString& path) const;

    // Shells, interpreters and launchers that many entries start: matching processes by them
    // would charge every script to one application.
    static bool isGenericProgram(QStringView program);

private:
    // Absent for an id that a hidden entry took.
    QHash<QString, std::optional<AppBundle>> m_byID;
    QHash<QString, AppBundle> m_byExecutable;
    QHash<QString, AppBundle> m_byStartedExecutable;
    // Keyed by interpreter and script path, joined by a zero character.
    QHash<QString, AppBundle> m_byScript;
    QHash<QString, AppBundle> m_bySnap;
    QHash<QString, QString> m_icons;
};

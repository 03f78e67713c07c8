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
    // path inside /snap/<name>/, the entry that starts that snap.
    std::optional<AppBundle> forExecutable(QStringView executable) const;
    // The icon name or image path of the application whose entry is at `path`; empty for none.
    QString icon(const QString& path) const;

    // Shells, interpreters and launchers that many entries start: matching processes by them
    // would charge every script to one application.
    static bool isGenericProgram(QStringView program);

private:
    struct Application {
        AppBundle bundle;
        bool noDisplay = false;
    };
    // An entry shown in menus wins over a NoDisplay one starting the same program.
    static void offer(QHash<QString, Application>& table, const QString& key,
                      const Application& application);

    // Absent for an id that a hidden entry took.
    QHash<QString, std::optional<AppBundle>> m_byID;
    QHash<QString, Application> m_byExecutable;
    QHash<QString, Application> m_bySnap;
    QHash<QString, QString> m_icons;
};

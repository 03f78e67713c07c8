#include "AppCatalog.h"

#include <QSet>

namespace {

// "python3.11" -> "python": versions do not make an interpreter specific.
QStringView withoutVersion(QStringView name) {
    while (!name.isEmpty() && (name.back().isDigit() || name.back() == u'.'))
        name.chop(1);
    return name;
}

} // namespace

void AppCatalog::add(const QString& id, const QString& path, const DesktopEntry& entry,
                     const std::optional<QString>& executable) {
    if (m_byID.contains(id))
        return;
    if (entry.hidden) {
        m_byID.insert(id, std::nullopt);
        return;
    }
    if (entry.type != u"Application")
        return;
    const AppBundle bundle{path, entry.name};
    m_byID.insert(id, bundle);
    m_icons.insert(path, entry.icon);
    // Entries kept out of menus are services and handlers (portals, settings panels): only a
    // scope started for one names it.
    if (!entry.program || entry.noDisplay)
        return;
    switch (entry.program->kind) {
    case DesktopProgram::Kind::executable:
        if (executable && !isGenericProgram(entry.program->name) &&
            !isGenericProgram(*executable) && !m_byExecutable.contains(*executable))
            m_byExecutable.insert(*executable, bundle);
        break;
    case DesktopProgram::Kind::snap:
        if (!m_bySnap.contains(entry.program->name))
            m_bySnap.insert(entry.program->name, bundle);
        break;
    case DesktopProgram::Kind::flatpak:
        // A flatpak's processes run its own programs inside its scope, found by the id.
        break;
    }
}

std::optional<AppBundle> AppCatalog::forID(const QString& id) const {
    return m_byID.value(id, std::nullopt);
}

std::optional<AppBundle> AppCatalog::forExecutable(QStringView executable) const {
    constexpr QStringView snaps = u"/snap/";
    if (executable.startsWith(snaps)) {
        const QStringView inside = executable.sliced(snaps.size());
        const qsizetype slash = inside.indexOf(u'/');
        if (slash <= 0)
            return std::nullopt;
        const auto found = m_bySnap.constFind(inside.first(slash).toString());
        return found == m_bySnap.cend() ? std::nullopt : std::optional(*found);
    }
    const auto found = m_byExecutable.constFind(executable.toString());
    return found == m_byExecutable.cend() ? std::nullopt : std::optional(*found);
}

QString AppCatalog::icon(const QString& path) const {
    return m_icons.value(path);
}

bool AppCatalog::isGenericProgram(QStringView program) {
    static const QSet<QString> generic{
        "sh",     "bash",    "dash", "zsh",    "ksh",    "mksh",     "fish",    "csh",
        "tcsh",   "busybox", "env",  "python", "pypy",   "perl",     "ruby",    "node",
        "nodejs", "java",    "lua",  "luajit", "php",    "tclsh",    "wish",    "gjs",
        "mono",   "dotnet",  "wine", "sudo",   "pkexec", "xdg-open", "flatpak", "snap",
    };
    return generic.contains(withoutVersion(DesktopProgram::fileName(program)).toString());
}

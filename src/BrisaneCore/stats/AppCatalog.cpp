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
    const Application application{{path, entry.name}, entry.noDisplay};
    m_byID.insert(id, application.bundle);
    m_icons.insert(path, entry.icon);
    if (!entry.program)
        return;
    switch (entry.program->kind) {
    case DesktopProgram::Kind::executable:
        if (executable && !isGenericProgram(entry.program->name) && !isGenericProgram(*executable))
            offer(m_byExecutable, *executable, application);
        break;
    case DesktopProgram::Kind::snap:
        offer(m_bySnap, entry.program->name, application);
        break;
    case DesktopProgram::Kind::flatpak:
        // A flatpak's processes run its own programs inside its scope, found by the id.
        break;
    }
}

void AppCatalog::offer(QHash<QString, Application>& table, const QString& key,
                       const Application& application) {
    const auto found = table.constFind(key);
    if (found == table.cend() || (found->noDisplay && !application.noDisplay))
        table.insert(key, application);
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
        return found == m_bySnap.cend() ? std::nullopt : std::optional(found->bundle);
    }
    const auto found = m_byExecutable.constFind(executable.toString());
    return found == m_byExecutable.cend() ? std::nullopt : std::optional(found->bundle);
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

/*
 * Builds lookup tables from desktop entries and answers which application an id, an executable or
 * a script belongs to. The first bundle offered for a key stays, so the order of the add() calls
 * settles conflicts. Generic shells and interpreters are kept out of the executable tables; a
 * script they run is matched by interpreter and path together.
 */
#include "AppCatalog.h"

#include <QSet>

namespace {

// "python3.11" -> "python": versions do not make an interpreter specific.
QStringView withoutVersion(QStringView name) {
    while (!name.isEmpty() && (name.back().isDigit() || name.back() == u'.'))
        name.chop(1);
    return name;
}

// A zero character cannot occur in a path, so two different pairs never run together into the same
// key.
QString scriptKey(QStringView interpreter, QStringView script) {
    return interpreter.toString() + QChar(0) + script.toString();
}

void offerFirst(QHash<QString, AppBundle>& table, const QString& key, const AppBundle& bundle) {
    if (!table.contains(key))
        table.insert(key, bundle);
}

} // namespace

void AppCatalog::add(const QString& id, const QString& path, const DesktopEntry& entry,
                     const ResolvedProgram& program) {
    if (m_byID.contains(id))
        return;
    if (entry.hidden) {
        m_byID.insert(id, std::nullopt);
        return;
    }
    // An entry of another type leaves without taking the id, so a later application entry can
    // still claim it.
    if (entry.type != u"Application")
        return;
    const AppBundle bundle{path, entry.name};
    // Recorded before the program is looked at, so forID() and icon() also answer for entries that
    // have no program or are kept out of menus.
    m_byID.insert(id, bundle);
    m_icons.insert(path, entry.icon);
    // Entries kept out of menus are services and handlers (portals, settings panels): only a
    // scope started for one names it.
    if (!entry.program || entry.noDisplay)
        return;
    switch (entry.program->kind) {
    case DesktopProgram::Kind::executable:
        // When the entry's own command is generic, none of its paths are used for matching, script
        // paths included.
        if (isGenericProgram(entry.program->name))
            break;
        // A specific command name can still resolve to a generic program, so the resolved path is
        // tested as well.
        if (program.executable && !isGenericProgram(*program.executable))
            offerFirst(m_byExecutable, *program.executable, bundle);
        for (const QString& started : program.started) {
            if (!isGenericProgram(started))
                offerFirst(m_byStartedExecutable, started, bundle);
        }
        if (program.interpreter) {
            for (const QString& script : program.scriptPaths)
                offerFirst(m_byScript, scriptKey(*program.interpreter, script), bundle);
        }
        break;
    case DesktopProgram::Kind::snap:
        offerFirst(m_bySnap, entry.program->name, bundle);
        break;
    case DesktopProgram::Kind::flatpak:
        // A flatpak's processes run its own programs inside its scope, found by the id.
        break;
    }
}

std::optional<AppBundle> AppCatalog::forID(const QString& id) const {
    // An unknown id and a hidden one give the same empty answer.
    return m_byID.value(id, std::nullopt);
}

std::optional<AppBundle> AppCatalog::forExecutable(QStringView executable) const {
    constexpr QStringView snaps = u"/snap/";
    // "/snap/foo/12/bin/foo" is looked up as "foo". A path under this prefix is answered from the
    // snap table alone and never reaches the executable tables.
    if (executable.startsWith(snaps)) {
        const QStringView inside = executable.sliced(snaps.size());
        const qsizetype slash = inside.indexOf(u'/');
        if (slash <= 0)
            return std::nullopt;
        const auto found = m_bySnap.constFind(inside.first(slash).toString());
        return found == m_bySnap.cend() ? std::nullopt : std::optional(*found);
    }
    const QString key = executable.toString();
    for (const QHash<QString, AppBundle>* table : {&m_byExecutable, &m_byStartedExecutable}) {
        const auto found = table->constFind(key);
        if (found != table->cend())
            return *found;
    }
    return std::nullopt;
}

std::optional<AppBundle> AppCatalog::forScript(QStringView interpreter, QStringView script) const {
    const auto found = m_byScript.constFind(scriptKey(interpreter, script));
    return found == m_byScript.cend() ? std::nullopt : std::optional(*found);
}

QString AppCatalog::icon(const QString& path) const {
    return m_icons.value(path);
}

bool AppCatalog::isGenericProgram(QStringView program) {
    // Names listed here must not end in a digit or a dot, since withoutVersion() cuts those from
    // the program before the lookup.
    static const QSet<QString> generic{
        "sh",     "bash",    "dash", "zsh",    "ksh",    "mksh",     "fish",    "csh",
        "tcsh",   "busybox", "env",  "python", "pypy",   "perl",     "ruby",    "node",
        "nodejs", "java",    "lua",  "luajit", "php",    "tclsh",    "wish",    "gjs",
        "mono",   "dotnet",  "wine", "sudo",   "pkexec", "xdg-open", "flatpak", "snap",
    };
    return generic.contains(withoutVersion(DesktopProgram::fileName(program)).toString());
}

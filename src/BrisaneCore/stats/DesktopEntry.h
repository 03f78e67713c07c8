#pragma once

#include <QByteArrayView>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

// What a desktop entry's Exec line starts, reduced to what identifies the application's
// processes.
struct DesktopProgram {
    enum class Kind {
        // `name` is the program as written: a path, or a name to look up in PATH.
        executable,
        // `name` is the application id of "flatpak run … <id>".
        flatpak,
        // `name` is the snap of "/snap/bin/<snap>[.<app>]"; a snap's apps share its folder, so the
        // snap is what its processes show.
        snap,
    };
    Kind kind = Kind::executable;
    QString name;

    // The program of an Exec value (string escapes already undone): "env NAME=value …" is looked
    // through. None when the line is malformed, names no program, or wraps one in a way not
    // understood.
    static std::optional<DesktopProgram> fromExec(QStringView exec);
    // The last component of a program's path: "/usr/bin/python3" -> "python3".
    static QStringView fileName(QStringView path);

    bool operator==(const DesktopProgram&) const = default;
};

// What a launcher script that an entry starts runs, read from its text: its interpreter, and for a
// shell script the programs it replaces itself with ("exec /usr/lib/chromium/chromium "$@"").
struct LauncherScript {
    // As the "#!" line writes it: a path, or a name to look up in PATH after "env".
    QString interpreter;
    // As the exec lines write them after the script's own plain assignments are put in
    // ("LIBDIR=/usr/lib/chromium"); lines whose program depends on anything else are left out.
    QStringList started;

    // None when the text does not start with a "#!" line naming an interpreter.
    static std::optional<LauncherScript> parse(QByteArrayView text);

    bool operator==(const LauncherScript&) const = default;
};

// The [Desktop Entry] group of a freedesktop desktop entry file, as far as the apps-by-memory
// list needs it.
struct DesktopEntry {
    QString type;
    // The name for the locale: Name[ll_CC], else Name[ll], else Name.
    QString name;
    // Icon name or path, chosen for the locale like `name`; empty when the entry has none.
    QString icon;
    // Absent without an Exec key (D-Bus activated applications) or with one not understood.
    std::optional<DesktopProgram> program;
    bool noDisplay = false;
    // The entry is deleted: it must be treated as if it did not exist.
    bool hidden = false;

    // None when the text is not UTF-8, has a line that is neither a group, a key nor a comment,
    // does not start with the [Desktop Entry] group, or lacks Type or Name.
    static std::optional<DesktopEntry> parse(QByteArrayView text,
                                             const QLocale& locale = QLocale());

    // The words of an Exec value with quoting undone and field codes left out ("%%" is a '%').
    // None when a quote is not closed, a character the format reserves is not quoted or escaped,
    // or a field code is unknown.
    static std::optional<QStringList> execArguments(QStringView exec);

    bool operator==(const DesktopEntry&) const = default;
};

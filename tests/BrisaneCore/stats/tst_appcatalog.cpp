/*
 * Checks how a running process is matched to the desktop entry that names it. Rows describe
 * desktop files as Found values; catalog() parses them and adds them to an AppCatalog in the given
 * order, which is the order of precedence. The catalog is then asked by desktop id, by executable
 * path or by interpreter and script, and the answer is compared with an expected bundle or with
 * none. Further tests cover the icon lookup and the check that keeps shells and interpreters from
 * being taken for applications.
 */
#include "AppCatalog.h"

#include <QtTest>

namespace {

// One desktop file as the reader hands it over: where it was, its text and the resolved program.
struct Found {
    Found(const QString& id, const QString& text, ResolvedProgram program = {})
        : id(id)
        , text(text)
        , program(std::move(program)) {}
    // Lets a row write the program as a plain string literal and wraps it in a ResolvedProgram.
    Found(const QString& id, const QString& text, const char* executable)
        : Found(id, text, ResolvedProgram(QString::fromUtf8(executable))) {}
    // Spells out that the reader found no program; the result is the same as leaving the argument
    // out.
    Found(const QString& id, const QString& text, std::nullopt_t)
        : Found(id, text) {}
    QString id;
    QString text;
    ResolvedProgram program;
};

using Files = QList<Found>;
using OptionalBundle = std::optional<AppBundle>;

const QString home = QStringLiteral("/home/u/.local/share/applications/");
const QString shared = QStringLiteral("/usr/share/applications/");

// Builds the text of a desktop file. Lines in more follow Exec directly, and each has to bring its
// own newline. The three values go in through one arg() call, so text inside a value is not taken
// for a place marker.
QString entry(const QString& name, const QString& exec, const QString& more = {}) {
    return QStringLiteral("[Desktop Entry]\nType=Application\nName=%1\nExec=%2\n%3")
        .arg(name, exec, more);
}

// Files come in the order of precedence; the folder is part of the id here only to tell apart
// where each came from.
AppCatalog catalog(const Files& files) {
    AppCatalog catalog;
    for (const Found& file : files) {
        // "usr/gimp" has its slash at 3, so the id becomes "gimp". Without a slash indexOf gives
        // -1 and sliced(0) keeps the whole text.
        const qsizetype slash = file.id.indexOf(u'/');
        // A prefix other than "home/" counts as the shared folder.
        const QString folder = file.id.startsWith(u"home/") ? home : shared;
        const QString id = file.id.sliced(slash + 1);
        const std::optional<DesktopEntry> parsed = DesktopEntry::parse(file.text.toUtf8());
        // A broken fixture ends the run at once. Skipping it would let rows that expect no match
        // pass for the wrong reason.
        if (!parsed)
            qFatal("fixture entry %s does not parse", qPrintable(file.id));
        // The order of these calls carries the precedence, so files must not be sorted or
        // regrouped before this point.
        catalog.add(id, folder + id + QStringLiteral(".desktop"), *parsed, file.program);
    }
    return catalog;
}

// The expected answer: the full path of the desktop file and the name shown. The path tells a
// user's entry from a shared one with the same id.
AppBundle bundle(const QString& folder, const QString& id, const QString& name) {
    return {folder + id + QStringLiteral(".desktop"), name};
}

const Found gimp{"usr/gimp", entry("GIMP", "gimp-2.10 %U"), "/usr/bin/gimp-2.10"};

// Debian's chromium: a shell script that replaces itself with the browser.
ResolvedProgram chromiumLauncher() {
    // The entry names the script, but a process can show up in two ways: as the interpreter with
    // the script as its argument while the script runs, or as the started program once the script
    // has replaced itself. The fields hold both, for forScript and forExecutable.
    ResolvedProgram program(QStringLiteral("/usr/bin/chromium"));
    program.started = {QStringLiteral("/usr/lib/chromium/chromium")};
    program.interpreter = QStringLiteral("/usr/bin/dash");
    program.scriptPaths = {QStringLiteral("/usr/bin/chromium")};
    return program;
}
const Found chromium{"usr/chromium", entry("Chromium", "/usr/bin/chromium %U"), chromiumLauncher()};

} // namespace

class TestAppCatalog : public QObject {
    Q_OBJECT
private slots:
    void forID_data() {
        QTest::addColumn<Files>("files");
        QTest::addColumn<QString>("id");
        QTest::addColumn<OptionalBundle>("expected");
        QTest::newRow("entry of the id")
            << Files{gimp} << "gimp" << OptionalBundle(bundle(shared, "gimp", "GIMP"));
        QTest::newRow("unknown id") << Files{gimp} << "inkscape" << OptionalBundle();
        // Both files have the id "gimp"; the one added first is the user's and hides the other.
        QTest::newRow("the user's entry wins")
            << Files{{"home/gimp", entry("My GIMP", "gimp-2.10")}, gimp} << "gimp"
            << OptionalBundle(bundle(home, "gimp", "My GIMP"));
        // Hidden=true must not merely skip this entry. It still occupies the id, so the lookup
        // does not fall through to the shared gimp that follows.
        QTest::newRow("a hidden entry of the user hides the shared's")
            << Files{{"home/gimp", entry("GIMP", "gimp-2.10", "Hidden=true\n")}, gimp} << "gimp"
            << OptionalBundle();
        // NoDisplay keeps an entry out of menus but not out of a lookup by id; forExecutable
        // treats such entries differently.
        QTest::newRow("NoDisplay still names the application")
            << Files{{"usr/gimp", entry("GIMP", "gimp-2.10", "NoDisplay=true\n")}} << "gimp"
            << OptionalBundle(bundle(shared, "gimp", "GIMP"));
        QTest::newRow("a link is not an application")
            << Files{{"usr/site",
                      "[Desktop Entry]\nType=Link\nName=Site\nURL=https://example.org/\n"}}
            << "site" << OptionalBundle();
        // A flatpak is reached through its id, since the program in Exec is the same flatpak
        // command for each such application.
        QTest::newRow("flatpak by its id")
            << Files{{"usr/org.gnome.Calculator",
                      entry("Calculator", "/usr/bin/flatpak run org.gnome.Calculator")}}
            << "org.gnome.Calculator"
            << OptionalBundle(bundle(shared, "org.gnome.Calculator", "Calculator"));
    }
    void forID() {
        QFETCH(Files, files);
        QFETCH(QString, id);
        QFETCH(OptionalBundle, expected);
        QCOMPARE(catalog(files).forID(id), expected);
    }

    void forExecutable_data() {
        QTest::addColumn<Files>("files");
        QTest::addColumn<QString>("executable");
        QTest::addColumn<OptionalBundle>("expected");
        const OptionalBundle gimpBundle = bundle(shared, "gimp", "GIMP");
        QTest::newRow("resolved program") << Files{gimp} << "/usr/bin/gimp-2.10" << gimpBundle;
        QTest::newRow("another program") << Files{gimp} << "/usr/bin/gimp" << OptionalBundle();
        // Asking for the bare command from Exec finds nothing: without a resolved program there is
        // no path to match.
        QTest::newRow("program not found by the reader")
            << Files{{"usr/gimp", entry("GIMP", "gimp-2.10"), std::nullopt}} << "gimp-2.10"
            << OptionalBundle();
        // Two shown entries resolve to the same path, and the later one must not replace the
        // first.
        QTest::newRow("first entry of a program wins")
            << Files{gimp, {"usr/gimp-other", entry("Other", "gimp-2.10"), "/usr/bin/gimp-2.10"}}
            << "/usr/bin/gimp-2.10" << gimpBundle;
        // The handler comes first and has the same program, yet it does not claim the path, so the
        // shown entry behind it is found.
        QTest::newRow("a shown entry wins over a NoDisplay one")
            << Files{{"usr/gimp-handler", entry("Handler", "gimp-2.10", "NoDisplay=true\n"),
                      "/usr/bin/gimp-2.10"},
                     gimp}
            << "/usr/bin/gimp-2.10" << gimpBundle;
        // Even without a competing entry, NoDisplay rules out a match by program.
        QTest::newRow("a NoDisplay entry alone is not matched by its program")
            << Files{{"usr/gimp-handler", entry("Handler", "gimp-2.10", "NoDisplay=true\n"),
                      "/usr/bin/gimp-2.10"}}
            << "/usr/bin/gimp-2.10" << OptionalBundle();
        // Precedence of the user's folder does not help either: a NoDisplay entry there leaves the
        // program to the shared one.
        QTest::newRow("a NoDisplay entry first does not take the program from a shown one")
            << Files{{"home/gimp-handler", entry("Handler", "gimp-2.10", "NoDisplay=true\n"),
                      "/usr/bin/gimp-2.10"},
                     gimp}
            << "/usr/bin/gimp-2.10" << gimpBundle;
        // The same rule holds for snaps, which are otherwise matched by their folder instead of an
        // exact program path.
        QTest::newRow("a NoDisplay snap entry not matched by its folder")
            << Files{{"usr/firefox_firefox",
                      entry("Firefox", "/snap/bin/firefox %u", "NoDisplay=true\n")}}
            << "/snap/firefox/4259/usr/lib/firefox/firefox" << OptionalBundle();
        QTest::newRow("hidden entry not matched")
            << Files{{"usr/gimp", entry("GIMP", "gimp-2.10", "Hidden=true\n"),
                      "/usr/bin/gimp-2.10"}}
            << "/usr/bin/gimp-2.10" << OptionalBundle();
        // Many unrelated programs run in a shell, so naming them all after this one entry would be
        // wrong. The match is refused although the path is exactly the resolved program.
        QTest::newRow("shell never matched")
            << Files{{"usr/tool", entry("Tool", "sh -c tool"), "/usr/bin/dash"}} << "/usr/bin/dash"
            << OptionalBundle();
        // The version is part of the file name, so a comparison with plain "python3" would not
        // catch python3.11.
        QTest::newRow("versioned interpreter never matched")
            << Files{{"usr/tool", entry("Tool", "python3 /opt/tool.py"), "/usr/bin/python3.11"}}
            << "/usr/bin/python3.11" << OptionalBundle();
        // Exec looks like an ordinary program here; the refusal has to come from the resolved
        // path, perl5.36.0.
        QTest::newRow("a program that turns out to be an interpreter never matched")
            << Files{{"usr/tool", entry("Tool", "/usr/bin/tool"), "/usr/bin/perl5.36.0"}}
            << "/usr/bin/perl5.36.0" << OptionalBundle();
        // The command starts with env and an assignment, which have to be passed over to reach
        // /snap/bin/firefox. No program is resolved, so the snap's name is the only way to a
        // match.
        const Found firefox{"usr/firefox_firefox",
                            entry("Firefox", "env BAMF=1 /snap/bin/firefox %u"), std::nullopt};
        // From /snap/bin/firefox comes the name firefox, and a process below /snap/firefox/
        // belongs to it. The revision 4259 in the path plays no part, so an update does not break
        // the match.
        QTest::newRow("snap by its folder")
            << Files{firefox} << "/snap/firefox/4259/usr/lib/firefox/firefox"
            << OptionalBundle(bundle(shared, "firefox_firefox", "Firefox"));
        QTest::newRow("another snap")
            << Files{firefox} << "/snap/thunderbird/1/thunderbird" << OptionalBundle();
        // A program lies inside the folder; the folder's own path is not one.
        QTest::newRow("the snap folder itself")
            << Files{firefox} << "/snap/firefox" << OptionalBundle();
        const OptionalBundle chromiumBundle = bundle(shared, "chromium", "Chromium");
        // Exec names /usr/bin/chromium, but the running browser has another path, which is known
        // just from the started list of the launcher.
        QTest::newRow("the program a launcher script starts")
            << Files{chromium} << "/usr/lib/chromium/chromium" << chromiumBundle;
        // The launcher's entry was added first and still loses: a program named by an entry itself
        // ranks above one found through a script, whatever the order.
        QTest::newRow("an entry's own program wins over one a script starts")
            << Files{chromium,
                     {"usr/browser", entry("Browser", "/usr/lib/chromium/chromium"),
                      "/usr/lib/chromium/chromium"}}
            << "/usr/lib/chromium/chromium" << OptionalBundle(bundle(shared, "browser", "Browser"));
        // Other scripts run under dash too, so the interpreter needs the script path beside it,
        // which forScript takes.
        QTest::newRow("the script's interpreter alone is not the application")
            << Files{chromium} << "/usr/bin/dash" << OptionalBundle();
        // Starts from the usual launcher and swaps the started program for a shell, to show that
        // the check for generic programs covers started programs as well.
        ResolvedProgram startsShell = chromiumLauncher();
        startsShell.started = {QStringLiteral("/usr/bin/bash")};
        QTest::newRow("a script that starts a shell")
            << Files{{"usr/chromium", entry("Chromium", "/usr/bin/chromium"), startsShell}}
            << "/usr/bin/bash" << OptionalBundle();
        // NoDisplay also blocks the indirect way through the started program, not just the entry's
        // own one.
        QTest::newRow("a NoDisplay entry's script not matched")
            << Files{{"usr/chromium", entry("Chromium", "/usr/bin/chromium", "NoDisplay=true\n"),
                      chromiumLauncher()}}
            << "/usr/lib/chromium/chromium" << OptionalBundle();
        // Each flatpak entry resolves to this same command, so a match would name one application
        // for all of them.
        QTest::newRow("flatpak not matched by a program")
            << Files{{"usr/org.gnome.Calculator",
                      entry("Calculator", "/usr/bin/flatpak run org.gnome.Calculator"),
                      "/usr/bin/flatpak"}}
            << "/usr/bin/flatpak" << OptionalBundle();
    }
    void forExecutable() {
        QFETCH(Files, files);
        QFETCH(QString, executable);
        QFETCH(OptionalBundle, expected);
        QCOMPARE(catalog(files).forExecutable(executable), expected);
    }

    void forScript_data() {
        QTest::addColumn<Files>("files");
        QTest::addColumn<QString>("interpreter");
        QTest::addColumn<QString>("script");
        QTest::addColumn<OptionalBundle>("expected");
        const OptionalBundle chromiumBundle = bundle(shared, "chromium", "Chromium");
        // Both parts fit: dash is the interpreter of the launcher, and the script is one of its
        // scriptPaths.
        QTest::newRow("launcher script running") << Files{chromium} << "/usr/bin/dash"
                                                 << "/usr/bin/chromium" << chromiumBundle;
        QTest::newRow("another script") << Files{chromium} << "/usr/bin/dash"
                                        << "/usr/bin/other" << OptionalBundle();
        // The script alone is not enough; with bash in place of dash there is no match.
        QTest::newRow("another interpreter") << Files{chromium} << "/usr/bin/bash"
                                             << "/usr/bin/chromium" << OptionalBundle();
        // An interpreter running without a script, such as an interactive shell, must not match an
        // entry.
        QTest::newRow("no script argument") << Files{chromium} << "/usr/bin/dash"
                                            << "" << OptionalBundle();
        // A script reached through a link has two paths. Both belong in scriptPaths, because a
        // process may have been started by either.
        ResolvedProgram linked = chromiumLauncher();
        linked.scriptPaths.append(QStringLiteral("/opt/chromium/launcher.sh"));
        QTest::newRow("the script by its resolved path")
            << Files{{"usr/chromium", entry("Chromium", "chromium"), linked}} << "/usr/bin/dash"
            << "/opt/chromium/launcher.sh" << chromiumBundle;
        // The resolved data would fit in full, but Exec begins with sh. An entry whose own command
        // is an interpreter is not matched by script.
        QTest::newRow("an entry that starts the interpreter itself")
            << Files{{"usr/tool", entry("Tool", "sh /usr/bin/chromium"), chromiumLauncher()}}
            << "/usr/bin/dash"
            << "/usr/bin/chromium" << OptionalBundle();
    }
    void forScript() {
        QFETCH(Files, files);
        QFETCH(QString, interpreter);
        QFETCH(QString, script);
        QFETCH(OptionalBundle, expected);
        QCOMPARE(catalog(files).forScript(interpreter, script), expected);
    }

    // Icons are looked up by the full path of the desktop file, not by its id.
    void icon() {
        const AppCatalog found =
            catalog({{"usr/gimp", entry("GIMP", "gimp-2.10", "Icon=gimp\n")},
                     {"usr/firefox", entry("Firefox", "firefox", "Icon=/opt/firefox/icon.png\n")},
                     {"usr/plain", entry("Plain", "plain")}});
        // The Icon value comes back as written, here a theme name and in the next line an absolute
        // path; telling them apart is left to the caller.
        QCOMPARE(found.icon(shared + "gimp.desktop"), "gimp");
        QCOMPARE(found.icon(shared + "firefox.desktop"), "/opt/firefox/icon.png");
        // No Icon line and an unknown file give the same empty text. Qt treats null and empty
        // strings as equal, so the comparison does not separate the two.
        QCOMPARE(found.icon(shared + "plain.desktop"), QString());
        QCOMPARE(found.icon(shared + "unknown.desktop"), QString());
    }

    void isGenericProgram_data() {
        QTest::addColumn<QString>("program");
        QTest::addColumn<bool>("generic");
        QTest::newRow("sh") << "sh" << true;
        // The folder is ignored, so a bare command and a full path give the same answer.
        QTest::newRow("bash by path") << "/bin/bash" << true;
        QTest::newRow("python3") << "python3" << true;
        // The version 3.11 must not hide that this is python.
        QTest::newRow("python3.11 by path") << "/usr/bin/python3.11" << true;
        QTest::newRow("env") << "/usr/bin/env" << true;
        QTest::newRow("java") << "/usr/lib/jvm/bin/java" << true;
        QTest::newRow("application") << "/usr/bin/nautilus" << false;
        // A version at the end does not make a program generic; the name before it has to be one
        // of the known ones.
        QTest::newRow("versioned application") << "gimp-2.10" << false;
        // "shotwell" begins with "sh", so a test for the start of the name alone would wrongly
        // catch it.
        QTest::newRow("a name starting like a shell") << "shotwell" << false;
        // Only the last part of the path counts: the program is editor, and the folder bash is
        // ignored.
        QTest::newRow("a folder named like a shell") << "/opt/bash/editor" << false;
    }
    void isGenericProgram() {
        QFETCH(QString, program);
        QFETCH(bool, generic);
        QCOMPARE(AppCatalog::isGenericProgram(program), generic);
    }
};

// Runs with a core application object and no GUI, so the tests need no display.
QTEST_GUILESS_MAIN(TestAppCatalog)
#include "tst_appcatalog.moc"

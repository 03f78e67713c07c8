/*
 * Checks the text readers for desktop entries and launcher scripts, from the inside out: splitting
 * an Exec line into arguments, naming the program it starts, parsing a whole entry for a locale,
 * and finding what a script hands over to with exec. Every table feeds raw text in and expects an
 * optional back, where an empty optional means the text was refused and differs from a valid but
 * empty result. The later tables rely on the rules of the earlier ones, since a parsed entry
 * carries the program taken from its Exec line. Helpers build the expected values, so a row states
 * just what sets it apart.
 */
#include "DesktopEntry.h"

#include <QFile>
#include <QtTest>

using Arguments = std::optional<QStringList>;
using Program = std::optional<DesktopProgram>;
using Entry = std::optional<DesktopEntry>;
using Kind = DesktopProgram::Kind;
using Script = std::optional<LauncherScript>;

namespace {

QByteArray fixture(const QString& name) {
    // The macro has to be a string literal, as it is joined to the next one at compile time.
    QFile file(QStringLiteral(VANTOREL_FIXTURES "/apps/") + name);
    // Stops the whole run: an empty array returned here would show up later as a puzzling parse
    // failure.
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(name));
    return file.readAll();
}

Program executable(const QString& name) {
    return DesktopProgram{Kind::executable, name};
}

// Supplies the header and the type, so a row gives just the lines it is about. Rows that test the
// header or the type write out the full text.
QByteArray entry(const QByteArray& lines) {
    return "[Desktop Entry]\nType=Application\n" + lines;
}

// Both flags keep the struct's defaults; rows about them set them afterwards.
DesktopEntry application(const QString& name, const QString& icon = {},
                         Program program = std::nullopt) {
    DesktopEntry e;
    e.type = QStringLiteral("Application");
    e.name = name;
    e.icon = icon;
    e.program = std::move(program);
    return e;
}

// Gives a failing comparison readable fields, which QCOMPARE cannot print for an optional of a
// custom struct.
QString describe(const Entry& e) {
    if (!e)
        return QStringLiteral("none");
    // Indexed by the numeric value of the kind, so the order must follow the enumerators, and a
    // new kind needs a new string here.
    static const char* const kinds[] = {"executable", "flatpak", "snap"};
    const QString program =
        e->program ? QStringLiteral("%1 %2").arg(QLatin1String(kinds[int(e->program->kind)]),
                                                 e->program->name)
                   : QStringLiteral("-");
    // Four strings in one arg call leave %5 and %6 for the flags, which print as 1 or 0.
    return QStringLiteral("type=%1 name=%2 icon=%3 program=%4 noDisplay=%5 hidden=%6")
        .arg(e->type, e->name, e->icon, program)
        .arg(e->noDisplay)
        .arg(e->hidden);
}

} // namespace

class TestDesktopEntry : public QObject {
    Q_OBJECT
private slots:
    void execArguments_data() {
        QTest::addColumn<QString>("exec");
        // Arguments() means the line is malformed; Arguments(QStringList()) means it is well
        // formed but holds nothing.
        QTest::addColumn<Arguments>("expected");
        QTest::newRow("program and file list") << "gedit %U" << Arguments(QStringList{"gedit"});
        QTest::newRow("path, option, single URL")
            << "/usr/bin/foo --new-window %u"
            << Arguments(QStringList{"/usr/bin/foo", "--new-window"});
        QTest::newRow("quoted program with a space")
            << "\"/opt/My App/app\" %F" << Arguments(QStringList{"/opt/My App/app"});
        QTest::newRow("escapes inside quotes")
            << "sh -c \"echo \\\"hi\\\" \\$HOME \\\\ \\`date\\`\""
            << Arguments(QStringList{"sh", "-c", "echo \"hi\" $HOME \\ `date`"});
        // A quote can open in the middle of a word, and its blank does not split: --name= and a b
        // form one argument.
        QTest::newRow("quoted part of a word")
            << "foo --name=\"a b\"" << Arguments(QStringList{"foo", "--name=a b"});
        // The splitter has to remember that a word was begun; testing for collected text would
        // lose this argument.
        QTest::newRow("empty quoted argument kept")
            << "foo \"\"" << Arguments(QStringList{"foo", ""});
        QTest::newRow("tabs and repeated spaces")
            << "foo  bar\tbaz " << Arguments(QStringList{"foo", "bar", "baz"});
        QTest::newRow("literal percent") << "foo 100%%" << Arguments(QStringList{"foo", "100%"});
        // Just the two characters of the code go, so --file= survives. A code standing alone, as
        // in the next row, leaves no argument at all, not even an empty one.
        QTest::newRow("code inside a word leaves the rest")
            << "foo --file=%f" << Arguments(QStringList{"foo", "--file="});
        QTest::newRow("every code dropped")
            << "foo %f %F %u %U %i %c %k %d %D %n %N %v %m" << Arguments(QStringList{"foo"});
        // Taken literally: no home folder, no wildcard expansion, and a hash does not start a
        // comment.
        QTest::newRow("reserved characters that do not split words")
            << "foo ~/x *.txt a?b c#d"
            << Arguments(QStringList{"foo", "~/x", "*.txt", "a?b", "c#d"});
        QTest::newRow("nothing") << "" << Arguments(QStringList());
        QTest::newRow("blanks only") << "  \t" << Arguments(QStringList());

        // The line is refused as a whole; arguments read before the error are not returned.
        QTest::newRow("quote not closed") << "\"/opt/app %U" << Arguments();
        // The text holds a backslash followed by the letter n, not a newline, and that pair is not
        // among the escapes a quote accepts.
        QTest::newRow("unknown escape inside quotes") << "foo \"a\\nb\"" << Arguments();
        // The text ends right after the backslash, so the reader has to check for the end before
        // it takes the next character.
        QTest::newRow("backslash ends a quote") << "foo \"a\\" << Arguments();
        QTest::newRow("unescaped dollar inside quotes") << "sh -c \"echo $HOME\"" << Arguments();
        QTest::newRow("unescaped backtick inside quotes") << "sh -c \"`date`\"" << Arguments();
        // Outside quotes, each of these needs a shell to mean anything, so the line is refused
        // rather than passed on literally. The text doubles as the row's name.
        for (const char* line : {"foo 'a b'", "foo\\ bar", "foo $HOME", "foo `date`", "foo > log",
                                 "foo < in", "foo | bar", "foo & bar", "foo; bar", "foo (x)"})
            QTest::newRow(line) << line << Arguments();
        QTest::newRow("unknown field code") << "foo %z" << Arguments();
        QTest::newRow("percent at the end") << "foo 100%" << Arguments();
        // Simply dropping the code would promote foo to the program. The first word must therefore
        // be free of codes, even ones that are valid later in the line.
        QTest::newRow("program is a field code") << "%k foo" << Arguments();
        QTest::newRow("field code in the program") << "foo%u bar" << Arguments();
    }
    void execArguments() {
        QFETCH(QString, exec);
        QFETCH(Arguments, expected);
        QCOMPARE(DesktopEntry::execArguments(exec), expected);
    }

    void program_data() {
        QTest::addColumn<QString>("exec");
        QTest::addColumn<Program>("expected");
        QTest::newRow("name") << "nautilus --new-window" << executable("nautilus");
        QTest::newRow("path") << "/usr/lib/firefox-esr/firefox-esr %u"
                              << executable("/usr/lib/firefox-esr/firefox-esr");
        QTest::newRow("quoted path")
            << "\"/opt/My App/bin/app\" %U" << executable("/opt/My App/bin/app");
        // The env word and the NAME=value words after it are skipped, and the first word left is
        // the program.
        QTest::newRow("env with variables")
            << "env GDK_BACKEND=x11 FOO=1 /usr/bin/foo %U" << executable("/usr/bin/foo");
        QTest::newRow("env by path") << "/usr/bin/env A=1 foo" << executable("foo");
        // Skipping has to repeat, because what follows the first env may be another one.
        QTest::newRow("env twice") << "env A=1 env B=2 foo" << executable("foo");
        QTest::newRow("env without variables") << "env foo" << executable("foo");
        // The shell itself is the answer; the command string handed to it is not searched for foo.
        QTest::newRow("shell") << "sh -c \"foo \\\"a\\\"\"" << executable("sh");
        // Options are passed over until the first word without a leading dash, which has to be the
        // id. --command=gnome-calculator is one word and so goes as an option.
        QTest::newRow("flatpak")
            << "/usr/bin/flatpak run --branch=stable --arch=x86_64 --command=gnome-calculator "
               "org.gnome.Calculator"
            << Program(DesktopProgram{Kind::flatpak, "org.gnome.Calculator"});
        QTest::newRow("flatpak with file forwarding")
            << "flatpak run --file-forwarding org.gnome.eog @@ %F @@"
            << Program(DesktopProgram{Kind::flatpak, "org.gnome.eog"});
        // A dash is accepted in the last part of an id but not in an earlier one, as
        // com.my-company.App shows further down.
        QTest::newRow("flatpak id with a dash in its last part")
            << "flatpak run com.example.My-App"
            << Program(DesktopProgram{Kind::flatpak, "com.example.My-App"});
        QTest::newRow("flatpak behind env")
            << "env A=1 flatpak run org.gnome.Maps"
            << Program(DesktopProgram{Kind::flatpak, "org.gnome.Maps"});
        QTest::newRow("snap behind env")
            << "env BAMF_DESKTOP_FILE_HINT=/var/lib/snapd/desktop/applications/"
               "firefox_firefox.desktop /snap/bin/firefox %u"
            << Program(DesktopProgram{Kind::snap, "firefox"});
        // The snap's name ends at the dot; what follows names an application within it.
        QTest::newRow("snap app") << "/snap/bin/libreoffice.writer %U"
                                  << Program(DesktopProgram{Kind::snap, "libreoffice"});
        QTest::newRow("snap with a dash")
            << "/snap/bin/vlc-nightly" << Program(DesktopProgram{Kind::snap, "vlc-nightly"});

        // gnome-calculator is the first word without a dash and has no dotted parts, so the search
        // ends with nothing. It does not move on to the real id behind it.
        QTest::newRow("flatpak option's separate value is not an id")
            << "flatpak run --command gnome-calculator org.gnome.Calculator" << Program();
        // An id needs at least three parts, none of them empty or starting with a digit.
        QTest::newRow("flatpak id of two parts") << "flatpak run org.Calculator" << Program();
        QTest::newRow("flatpak id with a dash before the last part")
            << "flatpak run com.my-company.App" << Program();
        QTest::newRow("flatpak id part starting with a digit")
            << "flatpak run org.7zip.Archiver" << Program();
        QTest::newRow("flatpak id with an empty part") << "flatpak run org..App" << Program();
        // The answer is nothing, not the flatpak executable, so the tool is never taken for an
        // application it handles.
        QTest::newRow("flatpak, not run") << "flatpak install org.gnome.Maps" << Program();
        QTest::newRow("flatpak run, no id") << "flatpak run --branch=stable" << Program();
        QTest::newRow("snap folder only") << "/snap/bin/" << Program();
        // The name fails the snap pattern, and there is no fallback to treating the path as a
        // plain executable.
        QTest::newRow("snap name in capitals") << "/snap/bin/Firefox" << Program();
        QTest::newRow("env only") << "env" << Program();
        QTest::newRow("env with variables only") << "env A=1 B=2" << Program();
        // Options of env are not interpreted: -u takes a value, so taking the next plain word
        // would name A as the program.
        QTest::newRow("env option") << "env -u A foo" << Program();
        // Assignments are skipped after env alone; in first place such a word gives no program.
        QTest::newRow("variable without env") << "A=1 foo" << Program();
        QTest::newRow("empty program") << "\"\" foo" << Program();
        QTest::newRow("nothing") << "" << Program();
        // The same line is refused by execArguments in its own table, and no program comes out of
        // it here.
        QTest::newRow("malformed") << "foo | bar" << Program();
    }
    void program() {
        QFETCH(QString, exec);
        QFETCH(Program, expected);
        QCOMPARE(DesktopProgram::fromExec(exec), expected);
    }

    void parse_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<Entry>("expected");
        const QLocale us(QLocale::English, QLocale::UnitedStates);
        const QLocale germany(QLocale::German, QLocale::Germany);
        const QLocale austria(QLocale::German, QLocale::Austria);
        const QLocale brazil(QLocale::Portuguese, QLocale::Brazil);
        const QLocale portugal(QLocale::Portuguese, QLocale::Portugal);

        const Entry firefox = application("Firefox ESR", "firefox-esr",
                                          executable("/usr/lib/firefox-esr/firefox-esr"));
        QTest::newRow("fixture") << fixture("firefox-esr.desktop") << us << firefox;
        // Changes nothing but the name in a copy of the expected entry, so icon and program must
        // come out the same in each language.
        auto localised = [&](const QString& name) {
            Entry e = firefox;
            e->name = name;
            return e;
        };
        QTest::newRow("fixture, language only")
            << fixture("firefox-esr.desktop") << germany << localised("Firefox ESR (Deutsch)");
        QTest::newRow("fixture, language and country")
            << fixture("firefox-esr.desktop") << brazil << localised("Firefox ESR (Brasil)");
        // Same language as the row before but another country, so the Brazilian name must not be
        // used.
        QTest::newRow("fixture, language when the country has none")
            << fixture("firefox-esr.desktop") << portugal << localised("Firefox ESR (Portugal)");
        QTest::newRow("fixture, C locale")
            << fixture("firefox-esr.desktop") << QLocale::c() << firefox;
        QTest::newRow("flatpak fixture")
            << fixture("org.gnome.Calculator.desktop") << QLocale(QLocale::French, QLocale::France)
            << Entry(application("Calculatrice", "org.gnome.Calculator",
                                 DesktopProgram{Kind::flatpak, "org.gnome.Calculator"}));
        // An icon given as an absolute path is passed through unchanged.
        QTest::newRow("snap fixture")
            << fixture("firefox_firefox.desktop") << us
            << Entry(application("Firefox Web Browser", "/snap/firefox/current/default256.png",
                                 DesktopProgram{Kind::snap, "firefox"}));

        // Austria finds its own key. Germany has none and must not borrow the Austrian one, so it
        // falls back to the plain language key; English matches neither and gets the name without
        // brackets.
        const QByteArray names = "Name=Files\nName[de]=Dateien\nName[de_AT]=Dateien (AT)\n";
        QTest::newRow("country before language")
            << entry(names) << austria << Entry(application("Dateien (AT)"));
        QTest::newRow("language when the country differs")
            << entry(names) << germany << Entry(application("Dateien"));
        QTest::newRow("another language: the plain name")
            << entry(names) << us << Entry(application("Files"));
        // The part from the dot on is cut off, so the key counts as de_DE.
        QTest::newRow("encoding of the key's locale ignored")
            << entry("Name=Files\nName[de_DE.UTF-8]=Dateien\n") << germany
            << Entry(application("Dateien"));
        // Unlike an encoding, a modifier is part of the match, so this key is passed over for a
        // locale without one.
        QTest::newRow("key with a modifier not taken without one")
            << entry("Name=Files\nName[de_DE@euro]=Dateien\n") << germany
            << Entry(application("Files"));
        // An empty translation counts as absent, not as an empty name.
        QTest::newRow("empty localised name: the plain one")
            << entry("Name=Files\nName[de]=\n") << germany << Entry(application("Files"));
        QTest::newRow("empty locale brackets ignored")
            << entry("Name=Files\nName[]=Other\n") << us << Entry(application("Files"));
        QTest::newRow("localised icon") << entry("Name=Files\nIcon=files\nIcon[de]=dateien\n")
                                        << germany << Entry(application("Files", "dateien"));
        QTest::newRow("string escapes") << entry("Name=A\\sB\\\\C\\tD\\qE\n") << us
                                        << Entry(application(QStringLiteral("A B\\C\tD\\qE")));
        QTest::newRow("blanks around the key and value")
            << entry("Name \t=  Files  \n") << us << Entry(application("Files"));
        QTest::newRow("comments, blank lines and indentation")
            << QByteArray("# made by hand\n\n  [Desktop Entry]  \n# a comment\n  Type=Application\n"
                          "\nName=Files\n")
            << us << Entry(application("Files"));
        // The carriage return has to go before the header is compared, or the line would not end
        // in a bracket.
        QTest::newRow("Windows line ends")
            << QByteArray("[Desktop Entry]\r\nType=Application\r\nName=Files\r\nIcon=f\r\n") << us
            << Entry(application("Files", "f"));
        // Three bytes precede the opening bracket; left in place, they would hide the header.
        QTest::newRow("byte-order mark")
            << QByteArray("\xEF\xBB\xBF[Desktop Entry]\nType=Application\nName=Files\n") << us
            << Entry(application("Files"));
        QTest::newRow("no newline at the end")
            << QByteArray("[Desktop Entry]\nType=Application\nName=Files") << us
            << Entry(application("Files"));
        QTest::newRow("key given twice: the later one")
            << entry("Name=Old\nName=Files\n") << us << Entry(application("Files"));
        // Keys of the second group have to be ignored, because the later of two equal keys wins
        // and the action's name would replace the entry's.
        QTest::newRow("other groups not read")
            << entry("Name=Files\n[Desktop Action window]\nName=New Window\nExec=other\n"
                     "NoDisplay=true\n")
            << us << Entry(application("Files"));
        QTest::newRow("group header with trailing blanks")
            << QByteArray("[Desktop Entry] \t\nType=Application\nName=Files\n") << us
            << Entry(application("Files"));
        QTest::newRow("UTF-8 name") << entry("Name=Fich\xC3\xA9rs\n") << us
                                    << Entry(application(QStringLiteral("Fich\u00e9rs")));
        auto flagged = [](bool noDisplay, bool hidden) {
            DesktopEntry e = application("Files");
            e.noDisplay = noDisplay;
            e.hidden = hidden;
            return Entry(e);
        };
        QTest::newRow("not displayed")
            << entry("Name=Files\nNoDisplay=true\n") << us << flagged(true, false);
        QTest::newRow("hidden") << entry("Name=Files\nHidden=true\n") << us << flagged(false, true);
        QTest::newRow("flags false")
            << entry("Name=Files\nNoDisplay=false\nHidden=false\n") << us << flagged(false, false);
        // Other spellings count as false and do not make the entry invalid.
        QTest::newRow("booleans are lower-case true only")
            << entry("Name=Files\nNoDisplay=True\nHidden=yes\n") << us << flagged(false, false);
        // Parsing does not filter by type, so a caller that wants applications has to check the
        // field itself.
        QTest::newRow("other type")
            << QByteArray("[Desktop Entry]\nType=Link\nName=Site\nURL=https://example.org/\n") << us
            << Entry([] {
                   DesktopEntry e = application("Site");
                   e.type = QStringLiteral("Link");
                   return e;
               }());
        // Two layers are undone in order. The file's escapes come first: \s turns into a blank and
        // four backslashes into two. Then the quoting turns those two into one. The other way
        // round, \s inside quotes would be an unknown escape and the line would be refused.
        QTest::newRow("Exec with file escapes for its quoting")
            << entry("Name=App\nExec=\"/opt/My\\sApp/app\" --x=\"a\\\\\\\\b\" %U\n") << us
            << Entry(application("App", {}, executable("/opt/My App/app")));
        // \$ is no escape of the file layer, so it has to survive that step whole. Otherwise the
        // quoting layer would meet a bare dollar inside quotes and refuse the line.
        QTest::newRow("Exec with its quoting escapes written directly")
            << entry("Name=App\nExec=sh -c \"echo \\$HOME\"\n") << us
            << Entry(application("App", {}, executable("sh")));
        // A bad Exec line costs the entry its program but not its name or type.
        QTest::newRow("Exec not understood: entry without program")
            << entry("Name=App\nExec=foo | bar\n") << us << Entry(application("App"));
        QTest::newRow("Exec of blanks")
            << entry("Name=App\nExec=  \n") << us << Entry(application("App"));

        QTest::newRow("empty") << QByteArray() << us << Entry();
        QTest::newRow("comment only") << QByteArray("# nothing\n") << us << Entry();
        QTest::newRow("key before any group")
            << QByteArray("Type=Application\n[Desktop Entry]\nName=Files\n") << us << Entry();
        // The desktop group has to be the first one; here it is complete, yet the file is refused
        // because of the group before it.
        QTest::newRow("another group first")
            << QByteArray("[Other]\nA=1\n[Desktop Entry]\nType=Application\nName=Files\n") << us
            << Entry();
        QTest::newRow("group header not closed")
            << QByteArray("[Desktop Entry\nType=Application\nName=Files\n") << us << Entry();
        QTest::newRow("bracket inside a group name")
            << QByteArray("[Desktop [Entry]\nType=Application\nName=Files\n") << us << Entry();
        // One line without an equals sign spoils the whole file, even after a good name and, as
        // the next row shows, even in a group whose keys are not used.
        QTest::newRow("line that is no key") << entry("Name=Files\nFiles\n") << us << Entry();
        QTest::newRow("line that is no key, in another group")
            << entry("Name=Files\n[Desktop Action a]\nnonsense\n") << us << Entry();
        QTest::newRow("empty key") << entry("Name=Files\n=x\n") << us << Entry();
        QTest::newRow("no type") << QByteArray("[Desktop Entry]\nName=Files\n") << us << Entry();
        QTest::newRow("empty type")
            << QByteArray("[Desktop Entry]\nType=\nName=Files\n") << us << Entry();
        QTest::newRow("no name") << entry("Icon=files\n") << us << Entry();
        // The plain name is required: a German name does not stand in for it, although the locale
        // is German.
        QTest::newRow("empty name") << entry("Name=\nName[de]=Dateien\n") << germany << Entry();
        QTest::newRow("localised name only") << entry("Name[de]=Dateien\n") << germany << Entry();
        // The byte E9 announces a longer UTF-8 sequence, but the letter r follows. The file is
        // refused rather than given a replacement character.
        QTest::newRow("not UTF-8") << entry("Name=Fich\xE9rs\n") << us << Entry();
    }
    void parse() {
        QFETCH(QByteArray, text);
        QFETCH(QLocale, locale);
        QFETCH(Entry, expected);
        // The text comparison comes first for its readable failure message; the direct one after
        // it also covers whatever the text does not show.
        QCOMPARE(describe(DesktopEntry::parse(text, locale)), describe(expected));
        QCOMPARE(DesktopEntry::parse(text, locale), expected);
    }

    void launcherScript_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<Script>("expected");
        // An empty list means a script was recognised but no started program could be read from
        // it; Script() means no usable interpreter line.
        const auto script = [](const QString& interpreter, const QStringList& started = {}) {
            return Script(LauncherScript{interpreter, started});
        };
        // Variables are resolved from the text alone, with and without braces: LIBDIR becomes
        // /usr/lib/chromium, and the exec word /usr/lib/chromium/chromium. The unset flags
        // variable does no harm, as just the program word has to be readable.
        QTest::newRow("Debian's chromium launcher")
            << QByteArray("#!/bin/sh\n\n# Chromium launcher\nAPPNAME=chromium\n"
                          "LIBDIR=/usr/lib/$APPNAME\nGDB=/usr/bin/gdb\n"
                          "if [ -f /etc/chromium.d/default ] ; then\n"
                          "  . /etc/chromium.d/default\nfi\n"
                          "exec $LIBDIR/${APPNAME} $CHROMIUM_FLAGS \"$@\"\n")
            << script("/bin/sh", {"/usr/lib/chromium/chromium"});
        // The -a option takes the next word with it, while -l does not. Three lines lead to
        // /opt/app/app, which is listed once, at its first place. The interpreter loses the blank
        // before it and its own option.
        QTest::newRow("quoted program, exec's options, several exec lines, repeats once")
            << QByteArray(
                   "#! /bin/bash -e\nHERE='/opt/app'\n\texec -a \"$0\" \"$HERE/app\" \"$@\"\n"
                   "exec -l /opt/app/app\nexec /opt/app/app\nexec   '/opt/other' --x\n")
            << script("/bin/bash", {"/opt/app/app", "/opt/other"});
        QTest::newRow("program by name")
            << QByteArray("#!/bin/sh\nexec sleep 30\n") << script("/bin/sh", {"sleep"});
        // None of these can be settled by reading: command output, an unset variable, the home
        // folder, an exec without a program, an open quote, a bare redirection. They are skipped
        // one by one, and the script still counts as one.
        QTest::newRow("programs the script cannot be read for")
            << QByteArray("#!/bin/sh\nHERE=$(dirname \"$0\")\nexec \"$HERE/app\"\n"
                          "exec $UNSET/app\nexec `which app`\nexec ~/bin/app\nexec\n"
                          "exec \"/opt/open\nexec 3>&1\n")
            << script("/bin/sh");
        // The opposite of a desktop entry, where the later of two equal keys wins.
        QTest::newRow("the first assignment holds")
            << QByteArray("#!/bin/sh\nDIR=/opt/a\nDIR=/opt/b\nexec $DIR/app\n")
            << script("/bin/sh", {"/opt/a/app"});
        // In a shell this sets DIR for the one command only, so the variable is still unknown at
        // the exec line.
        QTest::newRow("an assignment before a command is not the script's")
            << QByteArray("#!/bin/sh\nDIR=/opt/a true\nexec $DIR/app\n") << script("/bin/sh");
        QTest::newRow("interpreter through env")
            << QByteArray("#!/usr/bin/env python3\nimport os\nexec(open('x').read())\n")
            << script("python3");
        // The line would read as a valid shell exec, so the interpreter has to be checked before
        // the body is searched.
        QTest::newRow("exec in another language is not the shell's")
            << QByteArray("#!/usr/bin/perl\nexec /usr/bin/app\n") << script("/usr/bin/perl");
        // Without removing the carriage return, the interpreter would read as /bin/sh plus a stray
        // character.
        QTest::newRow("CRLF and tabs") << QByteArray("#!/bin/sh\r\n\texec\t/opt/app/app \"$@\"\r\n")
                                       << script("/bin/sh", {"/opt/app/app"});
        QTest::newRow("no interpreter") << QByteArray("#!\nexec /opt/app\n") << Script();
        QTest::newRow("env alone") << QByteArray("#!/usr/bin/env\n") << Script();
        // The literal is split because E is a hex digit and would otherwise be read as part of the
        // \x7f escape.
        QTest::newRow("compiled program") << QByteArray("\x7f"
                                                        "ELF\x02\x01")
                                          << Script();
        QTest::newRow("empty") << QByteArray() << Script();
    }
    void launcherScript() {
        QFETCH(QByteArray, text);
        QFETCH(Script, expected);
        const Script parsed = LauncherScript::parse(text);
        // Ends the slot if just one side has a value, so the dereferences of both below are valid.
        QCOMPARE(parsed.has_value(), expected.has_value());
        if (parsed) {
            QCOMPARE(parsed->interpreter, expected->interpreter);
            QCOMPARE(parsed->started, expected->started);
        }
    }
};

// Parsing text needs no display, so a core application is enough.
QTEST_GUILESS_MAIN(TestDesktopEntry)
#include "tst_desktopentry.moc"

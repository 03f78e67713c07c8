/*
 * Checks the readers that turn Linux /proc texts into facts about a process, such as its memory
 * footprint, name, parent, application and the ranges of file pages it has mapped. The readers are
 * given bytes, so each test hands over a recorded fixture or a short text built by the helpers
 * below. A method ending in _data fills the table for the test of the same name. Doubtful input is
 * expected to give no answer instead of a wrong one, and the last tests cut texts at each length
 * to hold the readers to that.
 */
#include "ProcessText.h"

#include <QFile>
#include <QtTest>

using OptionalBytes = std::optional<quint64>;
using OptionalID = std::optional<QString>;

namespace {

// VANTOREL_FIXTURES must be a string literal to join with the slash. A file that cannot be opened
// ends the whole run, since an empty text would satisfy rows that expect no result.
QByteArray fixture(const QString& name, const QString& folder = QStringLiteral("apps")) {
    QFile file(QStringLiteral(VANTOREL_FIXTURES "/") + folder + QLatin1Char('/') + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(name));
    return file.readAll();
}

constexpr quint64 KiB = 1024;

// The given lines need their own final newline, or Threads would be joined to the last of them.
// VmRSS is there each time, so a reader that took it for the footprint would fail. There is a Pid
// line but no PPid, which a row for parentID relies on.
QByteArray status(const QByteArray& memoryLines) {
    return "Name:\tfiles\nUmask:\t0022\nState:\tS (sleeping)\nPid:\t2840\nVmRSS:\t  190000 kB\n" +
           memoryLines + "Threads:\t9\nnonvoluntary_ctxt_switches:\t12\n";
}

// A command line as /proc writes it, '|' standing for each zero byte.
QByteArray arguments(const char* text) {
    // QByteArray(const char*) stops at the first zero byte, so the zeros are put in afterwards. An
    // argument that contains '|' itself cannot be written this way.
    return QByteArray(text).replace('|', '\0');
}

// Builds the line of the unified hierarchy, number 0 with no name. The unit may carry a slash and
// further groups, and the newline at the end matters: a row below chops it off to make a cut text.
QByteArray userScope(const QByteArray& unit) {
    return "0::/user.slice/user-1000.slice/user@1000.service/app.slice/" + unit + "\n";
}

} // namespace

class TestProcessText : public QObject {
    Q_OBJECT
private slots:
    // The footprint is RssAnon plus VmSwap, in bytes. Both lines must be there exactly once, as a
    // number followed by kB; otherwise there is no result, which differs from a footprint of 0.
    void footprint_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<OptionalBytes>("expected");
        QTest::newRow("fixture") << fixture("status-nautilus")
                                 << OptionalBytes((184320 + 2048) * KiB);
        QTest::newRow("kernel thread fixture") << fixture("status-kworker") << OptionalBytes();
        // 1000 + 24 = 1024 KiB: the 500 kB of RssFile are left out, being pages of files.
        QTest::newRow("resident and swapped")
            << status("RssAnon:\t  1000 kB\nRssFile:\t 500 kB\nVmSwap:\t  24 kB\n")
            << OptionalBytes(1024 * KiB);
        QTest::newRow("swap line first")
            << status("VmSwap:\t 1 kB\nRssAnon:\t 2 kB\n") << OptionalBytes(3 * KiB);
        QTest::newRow("nothing anonymous")
            << status("RssAnon:\t 0 kB\nVmSwap:\t 0 kB\n") << OptionalBytes(0);
        // A key counts at the start of a line. The program's name is free text, so RssAnon after
        // Name: must neither add 999 kB nor count as a second line.
        QTest::newRow("a name that looks like a memory line does not count")
            << QByteArray("Name:\tRssAnon: 999 kB\nRssAnon:\t 2 kB\nVmSwap:\t 0 kB\n")
            << OptionalBytes(2 * KiB);
        QTest::newRow("no memory lines") << status("") << OptionalBytes();
        QTest::newRow("swap missing") << status("RssAnon:\t 2 kB\n") << OptionalBytes();
        QTest::newRow("anonymous missing") << status("VmSwap:\t 2 kB\n") << OptionalBytes();
        QTest::newRow("line twice")
            << status("RssAnon:\t 2 kB\nVmSwap:\t 0 kB\nRssAnon:\t 2 kB\n") << OptionalBytes();
        QTest::newRow("not a number")
            << status("RssAnon:\t 2O kB\nVmSwap:\t 0 kB\n") << OptionalBytes();
        QTest::newRow("negative") << status("RssAnon:\t -2 kB\nVmSwap:\t 0 kB\n")
                                  << OptionalBytes();
        QTest::newRow("no unit") << status("RssAnon:\t 2\nVmSwap:\t 0 kB\n") << OptionalBytes();
        QTest::newRow("other unit")
            << status("RssAnon:\t 2 MB\nVmSwap:\t 0 kB\n") << OptionalBytes();
        QTest::newRow("words after the unit")
            << status("RssAnon:\t 2 kB kB\nVmSwap:\t 0 kB\n") << OptionalBytes();
        // 18014398509481984 is 2^54, and times 1024 makes 2^64, one more than 64 bits can hold;
        // unchecked it would wrap to 0.
        QTest::newRow("bytes beyond 64 bits")
            << status("RssAnon:\t 18014398509481984 kB\nVmSwap:\t 0 kB\n") << OptionalBytes();
        // Here the first term fits, as (2^54 - 1) * 1024 = 2^64 - 1024, and adding 1024 overflows.
        // So the product and the sum each need a check.
        QTest::newRow("sum beyond 64 bits")
            << status("RssAnon:\t 18014398509481983 kB\nVmSwap:\t 1 kB\n") << OptionalBytes();
        QTest::newRow("largest sum that fits")
            << status("RssAnon:\t 18014398509481982 kB\nVmSwap:\t 1 kB\n")
            << OptionalBytes(18014398509481983 * KiB);
        QTest::newRow("empty") << QByteArray() << OptionalBytes();
        // Both memory lines are complete, yet the text lacks its last newline, so it counts as cut
        // and gives nothing.
        QTest::newRow("cut after the memory lines")
            << QByteArray("RssAnon:\t 2 kB\nVmSwap:\t 0 kB\nThreads:\t9") << OptionalBytes();
    }
    void footprint() {
        QFETCH(QByteArray, text);
        QFETCH(OptionalBytes, expected);
        QCOMPARE(ProcessText::footprint(text), expected);
    }

    // True needs proof: a complete text with no VmSize line. False covers both a process with
    // memory and a text that cannot be judged.
    void withoutAddressSpace_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("expected");
        QTest::newRow("kernel thread fixture") << fixture("status-kworker") << true;
        QTest::newRow("process fixture") << fixture("status-nautilus") << false;
        // An ended process whose parent has not collected it has given up its memory, so its
        // status has no VmSize line, like that of a kernel thread.
        QTest::newRow("ended, not yet reaped")
            << QByteArray("Name:\tsh\nState:\tZ (zombie)\nThreads:\t1\n") << true;
        QTest::newRow("size line last") << QByteArray("Name:\tsh\nVmSize:\t 4 kB\n") << false;
        QTest::newRow("a name that looks like a size line")
            << QByteArray("Name:\tVmSize: 4 kB\nThreads:\t1\n") << true;
        // A text cut short may have lost its memory lines: it tells nothing.
        QTest::newRow("cut before the size line") << QByteArray("Name:\tsh\nUmask:\t00") << false;
        QTest::newRow("empty") << QByteArray() << false;
    }
    void withoutAddressSpace() {
        QFETCH(QByteArray, text);
        QFETCH(bool, expected);
        QCOMPARE(ProcessText::withoutAddressSpace(text), expected);
    }

    void programName_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("fixture") << fixture("status-nautilus") << QByteArray("nautilus");
        QTest::newRow("kernel thread fixture")
            << fixture("status-kworker") << QByteArray("kworker/0:1-events");
        QTest::newRow("colons and spaces in the name")
            << QByteArray("Name:\tWeb Content: 2\nUmask:\t0022\n") << QByteArray("Web Content: 2");
        QTest::newRow("name not first") << QByteArray("Umask:\t0022\nName:\tsh\n") << QByteArray();
        QTest::newRow("cut within the name") << QByteArray("Name:\tfire") << QByteArray();
        QTest::newRow("empty") << QByteArray() << QByteArray();
    }
    void programName() {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, expected);
        QCOMPARE(ProcessText::programName(text).toByteArray(), expected);
    }

    void parentID_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<std::optional<int>>("expected");
        QTest::newRow("fixture") << fixture("status-nautilus") << std::optional<int>(1711);
        QTest::newRow("blanks around the number")
            << QByteArray("Name:\tsh\nPPid:\t  42 \n") << std::optional<int>(42);
        QTest::newRow("no parent line") << status("RssAnon:\t1 kB\n") << std::optional<int>();
        QTest::newRow("not a number")
            << QByteArray("Name:\tsh\nPPid:\t-1\n") << std::optional<int>();
        // 42 might be the start of a longer number, such as 4217, so a line without its newline
        // does not count.
        QTest::newRow("cut short") << QByteArray("Name:\tsh\nPPid:\t42") << std::optional<int>();
        QTest::newRow("a key that only starts alike")
            << QByteArray("PPidX:\t7\nPPid:\t8\n") << std::optional<int>(8);
    }
    void parentID() {
        QFETCH(QByteArray, text);
        QFETCH(std::optional<int>, expected);
        QCOMPARE(ProcessText::parentID(text), expected);
    }

    // The result is the first argument after the program that is neither empty nor an option
    // starting with a dash. The program itself is passed over, so an interpreter run with options
    // alone gives an empty string.
    void scriptArgument_data() {
        QTest::addColumn<QByteArray>("cmdline");
        QTest::addColumn<QString>("expected");
        QTest::newRow("script") << arguments("/bin/sh|/usr/bin/chromium|--incognito|")
                                << "/usr/bin/chromium";
        QTest::newRow("interpreter options first")
            << arguments("/bin/sh|-e|-x|/usr/bin/launcher|") << "/usr/bin/launcher";
        QTest::newRow("program only") << arguments("/usr/bin/python3|") << QString();
        QTest::newRow("options only") << arguments("bash|-i|") << QString();
        QTest::newRow("empty argument skipped") << arguments("sh||/opt/run|") << "/opt/run";
        // Unlike the status and cgroup texts, a command line without its final zero is accepted.
        QTest::newRow("no terminating zero") << arguments("sh|/opt/run") << "/opt/run";
        QTest::newRow("empty") << QByteArray() << QString();
    }
    void scriptArgument() {
        QFETCH(QByteArray, cmdline);
        QFETCH(QString, expected);
        QCOMPARE(ProcessText::scriptArgument(cmdline), expected);
    }

    // These rows are about finding the right line and the right part of its path; the spelling of
    // unit names has its own table at unitApplicationID.
    void applicationID_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<OptionalID>("expected");
        QTest::newRow("GNOME fixture, escaped dash")
            << fixture("cgroup-gnome") << OptionalID("firefox-esr");
        QTest::newRow("cgroup v1 and v2 fixture, flatpak")
            << fixture("cgroup-hybrid") << OptionalID("org.gnome.Calculator");
        QTest::newRow("GNOME scope") << userScope("app-gnome-org.gnome.Nautilus-2840.scope")
                                     << OptionalID("org.gnome.Nautilus");
        QTest::newRow("KDE scope without launcher")
            << userScope("app-org.kde.konsole-3f6a2c1d9b8e47a0b1c2d3e4f5a6b7c8.scope")
            << OptionalID("org.kde.konsole");
        QTest::newRow("KDE service instance")
            << userScope("app-org.kde.dolphin@0d4f1c2b3a594e6f8a7b6c5d4e3f2a1b.service")
            << OptionalID("org.kde.dolphin");
        QTest::newRow("autostarted application")
            << userScope("app-com.nextcloud.desktopclient.nextcloud@autostart.service")
            << OptionalID("com.nextcloud.desktopclient.nextcloud");
        // The last part of the path is the sub-group build, so the unit has to be found further
        // up.
        QTest::newRow("sub-group below the application's scope")
            << userScope("app-gnome-org.gnome.Builder-77.scope/build")
            << OptionalID("org.gnome.Builder");
        // A line has three fields, and its first two colons separate them; later ones belong to
        // the path.
        QTest::newRow("colon in the path")
            << userScope("odd:slice/app-gnome-org.example.Tool-5.scope")
            << OptionalID("org.example.Tool");
        // Where both lines exist, the unified one can be the bare root, so the answer has to come
        // from name=systemd.
        QTest::newRow("named hierarchy wins over an unused unified one")
            << QByteArray("1:name=systemd:/user.slice/user-1000.slice/user@1000.service/app.slice/"
                          "app-gnome-org.gnome.Maps-9.scope\n0::/\n")
            << OptionalID("org.gnome.Maps");
        // app-org.gnome.Terminal.slice has the right prefix but is a slice, and vte-spawn is a
        // scope without that prefix. A program started in a terminal tab therefore does not pass
        // for the terminal.
        QTest::newRow("terminal tab: its own scope in the terminal's slice")
            << userScope("app-org.gnome.Terminal.slice/vte-spawn-8e1a6f0c.scope") << OptionalID();
        QTest::newRow("background service of the session")
            << userScope("pipewire.service") << OptionalID();
        QTest::newRow("D-Bus activated service")
            << userScope("dbus-:1.2-org.gnome.Nautilus@0.service") << OptionalID();
        QTest::newRow("the user's service manager")
            << QByteArray("0::/user.slice/user-1000.slice/user@1000.service/init.scope\n")
            << OptionalID();
        QTest::newRow("login session")
            << QByteArray("0::/user.slice/user-1000.slice/session-2.scope\n") << OptionalID();
        QTest::newRow("system service")
            << QByteArray("0::/system.slice/cron.service\n") << OptionalID();
        QTest::newRow("root group") << QByteArray("9:name=systemd:/\n0::/\n") << OptionalID();
        QTest::newRow("no systemd hierarchy")
            << QByteArray("4:memory:/app-gnome-org.gnome.Maps-9.scope\n") << OptionalID();
        QTest::newRow("empty") << QByteArray() << OptionalID();
        QTest::newRow("cut before the newline")
            << userScope("app-gnome-org.gnome.Nautilus-2840.scope").chopped(1) << OptionalID();
        // Two lines numbered 0 contradict each other, so neither is used even though one names an
        // application.
        QTest::newRow("unified line twice")
            << userScope("app-gnome-org.gnome.Nautilus-2840.scope") + "0::/\n"
            << OptionalID();
        // From here each row breaks one field: a missing number, a number that is not one, a
        // missing separator, a path without its leading slash.
        QTest::newRow("no hierarchy number")
            << QByteArray(":name=systemd:/app-gnome-a.b.C-1.scope\n") << OptionalID();
        QTest::newRow("hierarchy not a number")
            << QByteArray("x::/app-gnome-a.b.C-1.scope\n") << OptionalID();
        QTest::newRow("one colon") << QByteArray("0:/app-gnome-a.b.C-1.scope\n") << OptionalID();
        QTest::newRow("relative path")
            << QByteArray("0::app-gnome-a.b.C-1.scope\n") << OptionalID();
    }
    void applicationID() {
        QFETCH(QByteArray, text);
        QFETCH(OptionalID, expected);
        QCOMPARE(ProcessText::applicationID(text), expected);
    }

    // A unit name is app-, an optional launcher, the ID and then, for a scope, a dash and a random
    // part, or for a service an optional @ and instance. The parts are told apart by their dashes,
    // so a dash within the ID has to be escaped as \x2d.
    void unitApplicationID_data() {
        QTest::addColumn<QByteArray>("unit");
        QTest::addColumn<OptionalID>("expected");
        const OptionalID evince("org.gnome.Evince");
        QTest::newRow("launcher, scope")
            << QByteArray("app-gnome-org.gnome.Evince-12345.scope") << evince;
        QTest::newRow("no launcher, scope")
            << QByteArray("app-org.gnome.Evince-12345.scope") << evince;
        QTest::newRow("launcher, service instance")
            << QByteArray("app-gnome-org.gnome.Evince@12345.service") << evince;
        QTest::newRow("flatpak service")
            << QByteArray("app-flatpak-org.telegram.desktop@12345.service")
            << OptionalID("org.telegram.desktop");
        QTest::newRow("flatpak scope") << QByteArray("app-flatpak-org.mozilla.firefox-4242.scope")
                                       << OptionalID("org.mozilla.firefox");
        QTest::newRow("KDE launcher")
            << QByteArray("app-KDE-org.kde.okular@12345.service") << OptionalID("org.kde.okular");
        QTest::newRow("plain service")
            << QByteArray("app-org.kde.amarok.service") << OptionalID("org.kde.amarok");
        QTest::newRow("earlier service naming")
            << QByteArray("app-gnome-org.gnome.Evince-12345.service") << evince;
        // The doubled backslash puts the four characters \x2d into the name. Splitting has to come
        // before unescaping: firefox-esr unescaped first would count as two parts, just like the
        // refused row with the unescaped dash.
        QTest::newRow("escaped dash")
            << QByteArray("app-gnome-firefox\\x2desr-2145.scope") << OptionalID("firefox-esr");
        QTest::newRow("escaped dash, upper-case hex")
            << QByteArray("app-gnome-firefox\\x2Desr-2145.scope") << OptionalID("firefox-esr");
        QTest::newRow("escaped dash in a service name")
            << QByteArray("app-gnome\\x2dkeyring\\x2dpkcs11@autostart.service")
            << OptionalID("gnome-keyring-pkcs11");
        // The two escapes are the bytes c3 a9, one character in UTF-8, so the ID must be unescaped
        // to bytes first and decoded afterwards as a whole.
        QTest::newRow("escaped UTF-8") << QByteArray("app-gnome-caf\\xc3\\xa9-1.scope")
                                       << OptionalID(QStringLiteral("caf\u00e9"));
        QTest::newRow("escaped at sign and plus")
            << QByteArray("app-gnome-a\\x40b\\x2bc-1.scope") << OptionalID("a@b+c");

        // gnome, firefox, esr and 2145 make four parts, one more than a scope can have, so there
        // is no telling which of them form the ID.
        QTest::newRow("unescaped dash: parts cannot be told apart")
            << QByteArray("app-gnome-firefox-esr-2145.scope") << OptionalID();
        QTest::newRow("scope without its random part")
            << QByteArray("app-org.gnome.Evince.scope") << OptionalID();
        QTest::newRow("scope with an instance")
            << QByteArray("app-org.gnome.Evince@1.scope") << OptionalID();
        QTest::newRow("three parts and an instance")
            << QByteArray("app-gnome-org.gnome.Evince-1@2.service") << OptionalID();
        QTest::newRow("four service parts")
            << QByteArray("app-a-org.gnome.Evince-1-2.service") << OptionalID();
        QTest::newRow("template, no instance")
            << QByteArray("app-org.gnome.Evince@.service") << OptionalID();
        QTest::newRow("two at signs")
            << QByteArray("app-org.gnome.Evince@1@2.service") << OptionalID();
        QTest::newRow("empty launcher")
            << QByteArray("app--org.gnome.Evince-1.scope") << OptionalID();
        QTest::newRow("empty random")
            << QByteArray("app-gnome-org.gnome.Evince-.scope") << OptionalID();
        QTest::newRow("empty id") << QByteArray("app-.service") << OptionalID();
        // Unescaped this would be ../../etc/x. An ID is a name and not a path, so a slash in it
        // refuses the whole unit.
        QTest::newRow("escaped slash")
            << QByteArray("app-gnome-..\\x2f..\\x2fetc\\x2fx-1.scope") << OptionalID();
        QTest::newRow("escaped zero byte")
            << QByteArray("app-gnome-a\\x00b-1.scope") << OptionalID();
        QTest::newRow("escape of a byte that is not UTF-8")
            << QByteArray("app-gnome-a\\xffb-1.scope") << OptionalID();
        QTest::newRow("short escape") << QByteArray("app-gnome-a\\x2-1.scope") << OptionalID();
        QTest::newRow("escape cut at the end")
            << QByteArray("app-org.kde.amarok\\x2.service") << OptionalID();
        QTest::newRow("lone backslash") << QByteArray("app-gnome-a\\b-1.scope") << OptionalID();
        QTest::newRow("not hex") << QByteArray("app-gnome-a\\xzzb-1.scope") << OptionalID();
        QTest::newRow("slice") << QByteArray("app-org.gnome.Terminal.slice") << OptionalID();
        QTest::newRow("the applications' slice") << QByteArray("app.slice") << OptionalID();
        QTest::newRow("other prefix")
            << QByteArray("apps-org.gnome.Evince-1.scope") << OptionalID();
        QTest::newRow("prefix in another case")
            << QByteArray("App-org.gnome.Evince-1.scope") << OptionalID();
    }
    void unitApplicationID() {
        QFETCH(QByteArray, unit);
        QFETCH(OptionalID, expected);
        QCOMPARE(ProcessText::unitApplicationID(unit), expected);
    }

    // The kernel appends " (deleted)" to the link of a running program whose file was removed or
    // replaced. The suffix is taken off at the end of the link alone, so a folder with that text
    // in its name keeps it.
    void executablePath_data() {
        QTest::addColumn<QByteArray>("link");
        QTest::addColumn<QString>("expected");
        QTest::newRow("path") << QByteArray("/usr/bin/nautilus") << "/usr/bin/nautilus";
        QTest::newRow("replaced by an upgrade")
            << QByteArray("/usr/lib/firefox-esr/firefox-esr (deleted)")
            << "/usr/lib/firefox-esr/firefox-esr";
        QTest::newRow("deleted only at the end")
            << QByteArray("/opt/x (deleted)/tool") << "/opt/x (deleted)/tool";
        QTest::newRow("spaces kept") << QByteArray("/opt/My App/run") << "/opt/My App/run";
        QTest::newRow("UTF-8") << QByteArray("/opt/caf\xc3\xa9/run") << "/opt/caf\u00e9/run";
    }
    void executablePath() {
        QFETCH(QByteArray, link);
        QFETCH(QString, expected);
        QCOMPARE(ProcessText::executablePath(link), expected);
    }

    // A hidden program's map of its memory: the pages of its libraries' code and read-only data
    // and of a font go; the heap, the stack, written data, relocated tables, a locked library and
    // a device's memory stay.
    void unmappableFilePages() {
        using Range = ProcessText::MappedRange;
        const auto ranges = ProcessText::unmappableFilePages(fixture("smaps-hidden", "memory"));
        QVERIFY(ranges);
        // Each entry is start, end and the bytes in memory. The third can be far less than the
        // length: 0x7f3a15100000 to 0x7f3a15500000 spans 4096 KiB, of which 2880 are resident.
        // Entries run by address, and ranges that touch stay separate.
        const std::vector<Range> expected = {
            {0x55d0c1a00000, 0x55d0c1a01000, 4 * KiB},
            {0x55d0c1a01000, 0x55d0c1a02000, 4 * KiB},
            {0x7f3a14e00000, 0x7f3a15100000, 1020 * KiB},
            {0x7f3a15100000, 0x7f3a15500000, 2880 * KiB},
            {0x7f3a15500000, 0x7f3a15600000, 256 * KiB},
            {0x7f3a15900000, 0x7f3a15a00000, 452 * KiB},
            {0x7f3a15e00000, 0x7f3a15e01000, 4 * KiB},
        };
        QCOMPARE(*ranges, expected);
    }

    // A mapping is left alone unless every field that decides it was read.
    void unmappableFilePagesNeedEveryField_data() {
        QTest::addColumn<QByteArray>("dropped");
        QTest::newRow("no Anonymous line") << QByteArray("Anonymous:");
        QTest::newRow("no Locked line") << QByteArray("Locked:");
        QTest::newRow("no VmFlags line") << QByteArray("VmFlags:");
        QTest::newRow("no Rss line") << QByteArray("Rss:");
    }
    void unmappableFilePagesNeedEveryField() {
        QFETCH(QByteArray, dropped);
        const QByteArray library = "7f3a15100000-7f3a15500000 r-xp 00300000 fe:00 2101766    "
                                   "/usr/lib/libQt6Core.so.6\nRss:    2880 kB\nAnonymous:    0 kB\n"
                                   "Locked:    0 kB\nVmFlags: rd ex mr mw me\n";
        // The whole text must give one range first, or the empty result after dropping a line
        // would prove nothing.
        QCOMPARE(ProcessText::unmappableFilePages(library)->size(), size_t(1));
        QByteArray without;
        // The text ends in a newline, so split() yields an empty last piece; skipping it and
        // adding a newline to each kept line leaves a text that still ends as a complete one does.
        for (const QByteArray& line : library.split('\n')) {
            if (!line.isEmpty() && !line.startsWith(dropped))
                without += line + '\n';
        }
        // Reading still succeeds here: the result is an empty list, not an absent one.
        QCOMPARE(ProcessText::unmappableFilePages(without)->size(), size_t(0));
    }

    // A partial read of any length gives either nothing or the whole reading.
    void truncatedTexts_data() {
        // Qt Test matches this table to truncatedTexts by name, so the test standing between the
        // two does not get it.
        QTest::addColumn<QString>("name");
        QTest::newRow("status") << "status-nautilus";
        QTest::newRow("cgroup") << "cgroup-gnome";
        QTest::newRow("cgroup v1 and v2") << "cgroup-hybrid";
    }
    // A partial read never names a range the whole text leaves out.
    void truncatedMemoryMap() {
        const QByteArray text = fixture("smaps-hidden", "memory");
        const auto whole = ProcessText::unmappableFilePages(text);
        QVERIFY(whole);
        for (qsizetype length = 0; length < text.size(); ++length) {
            const auto cut = ProcessText::unmappableFilePages(QByteArrayView(text).first(length));
            if (!cut)
                continue;
            // A cut text may give fewer ranges, but each must equal one from the whole text, its
            // size in memory included.
            for (const ProcessText::MappedRange& range : *cut)
                QVERIFY2(std::find(whole->begin(), whole->end(), range) != whole->end(),
                         QByteArray::number(length).constData());
        }
    }
    void truncatedTexts() {
        QFETCH(QString, name);
        const QByteArray text = fixture(name);
        const OptionalBytes wholeFootprint = ProcessText::footprint(text);
        const OptionalID wholeID = ProcessText::applicationID(text);
        // At least one reader must understand the whole text, or the loop would pass without
        // having checked any real value.
        QVERIFY(wholeFootprint || wholeID);
        for (qsizetype length = 0; length < text.size(); ++length) {
            const QByteArrayView cut = QByteArrayView(text).first(length);
            const QByteArray at = QByteArray::number(length);
            const OptionalBytes footprint = ProcessText::footprint(cut);
            const OptionalID id = ProcessText::applicationID(cut);
            // An absent result is fine at any length. Where the whole text gives nothing, a cut
            // one must give nothing too, as a present value does not equal an absent one.
            QVERIFY2(!footprint || footprint == wholeFootprint, at.constData());
            QVERIFY2(!id || id == wholeID, at.constData());
        }
    }
};

QTEST_GUILESS_MAIN(TestProcessText)
#include "tst_processtext.moc"

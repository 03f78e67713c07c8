/*
 * Checks how per-process memory figures become a ranked list of applications: which application
 * pays for a process, how sums are ordered and cut, what fraction of physical memory they make and
 * how they print. Except for one fixed case, each check is a pair: Qt Test calls the _data
 * function to fill a table, then runs the plain slot once per row. Helpers in the anonymous
 * namespace build the inputs and turn lists into text lines, so both sides of a comparison are
 * readable strings. Locales are passed in explicitly, which keeps results independent of the
 * machine's settings.
 */
#include "AppMemoryRanking.h"

#include <QtTest>
#include <limits>

// Lets a table cell hold the list, since addColumn and QFETCH work through Qt's meta-type system.
// The macro specialises a Qt template, so it has to stand outside the anonymous namespace.
Q_DECLARE_METATYPE(QList<ProcessMemory>)

namespace {

// 64 bits wide so that products such as 16 * 1024 * MiB, which is 2^34, do not overflow an int.
constexpr quint64 MiB = quint64(1) << 20;

const QLocale english(QLocale::English, QLocale::UnitedStates);

const AppBundle files{"/usr/share/applications/org.gnome.Nautilus.desktop", "Files"};
const AppBundle terminal{"/usr/share/applications/org.gnome.Terminal.desktop", "Terminal"};
const AppBundle browser{"/usr/share/applications/firefox-esr.desktop", "Firefox ESR"};
const QString webProcess =
    QStringLiteral("/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/WebKitWebProcess");

// Bundle is the application found by the process's own files, owner the one it is charged to
// instead when both are set. Pid and parent are left alone because the top rows do not use them.
ProcessMemory process(const QString& path, quint64 footprint,
                      std::optional<AppBundle> bundle = std::nullopt,
                      std::optional<AppBundle> owner = std::nullopt) {
    return ProcessMemory{path, footprint, std::move(bundle), std::move(owner)};
}

// The path is made up from the display name; rows merge by bundle path, so it need not exist.
ProcessMemory app(const AppBundle& bundle, quint64 footprint) {
    return process(QStringLiteral("/usr/bin/") + bundle.name, footprint, bundle);
}

// Different names give different bundle paths, so two such applications stay two rows.
AppBundle named(const QString& name) {
    return AppBundle{QStringLiteral("/usr/share/applications/") + name + QStringLiteral(".desktop"),
                     name};
}

// "id | name | bundle path | bytes" per row, so a failure shows the whole list.
QStringList rows(const QList<AppMemoryEntry>& entries) {
    QStringList lines;
    // The strings fill %1 to %3 in a single arg call, which leaves %4 as the lowest marker for the
    // number. A missing bundle path prints as a dash.
    for (const AppMemoryEntry& e : entries)
        lines.append(QStringLiteral("%1 | %2 | %3 | %4")
                         .arg(e.id, e.name, e.bundlePath.value_or(QStringLiteral("-")))
                         .arg(e.bytes));
    return lines;
}

// %1 is used twice because an application's id is expected to equal its bundle path.
QString row(const AppBundle& bundle, quint64 bytes) {
    return QStringLiteral("%1 | %2 | %1 | %3").arg(bundle.path, bundle.name).arg(bytes);
}

// A process of no application found by its own files, with its number and its parent's.
ProcessMemory child(int pid, int parent, const QString& path = QStringLiteral("/usr/bin/tool"),
                    std::optional<AppBundle> bundle = std::nullopt,
                    std::optional<AppBundle> owner = std::nullopt) {
    // The footprint is filler: charges prints the pid and the application, not the bytes.
    ProcessMemory process{path, MiB, std::move(bundle), std::move(owner)};
    process.pid = pid;
    process.parent = parent;
    return process;
}

// "pid: application" per process, "-" for none, as the ranking would charge it.
QStringList charges(const QList<ProcessMemory>& processes) {
    QStringList lines;
    for (const ProcessMemory& p : processes) {
        // Owner comes before bundle, the same precedence the top rows expect. Both arms are
        // members of p, so the reference binds without a copy.
        const std::optional<AppBundle>& charged = p.owner ? p.owner : p.bundle;
        lines.append(QStringLiteral("%1: %2").arg(p.pid).arg(charged ? charged->name : "-"));
    }
    return lines;
}

QString webRow(quint64 bytes) {
    return QStringLiteral("web-pages | Web pages | - | %1").arg(bytes);
}

} // namespace

class TestAppMemoryRanking : public QObject {
    Q_OBJECT
private slots:
    // The rows go from who pays, through what is dropped and how ties are ordered, to the limit
    // and overflow.
    void top_data() {
        QTest::addColumn<QList<ProcessMemory>>("processes");
        QTest::addColumn<int>("limit");
        QTest::addColumn<QStringList>("expected");

        QTest::newRow("two processes of one application summed")
            << QList<ProcessMemory>{process("/usr/bin/nautilus", 300 * MiB, files),
                                    process("/usr/libexec/nautilus-helper", 20 * MiB, files)}
            << 5 << QStringList{row(files, 320 * MiB)};
        // The editor has no bundle of its own, so its 30 MiB join the terminal's 100 through the
        // owner: 130 MiB in one row.
        QTest::newRow("helper outside any application charged to its owner")
            << QList<ProcessMemory>{app(terminal, 100 * MiB),
                                    process("/usr/bin/vim", 30 * MiB, std::nullopt, terminal)}
            << 5 << QStringList{row(terminal, 130 * MiB)};
        // The process carries two applications but yields one row, so its 50 MiB are not counted
        // twice.
        QTest::newRow("owner wins over the process's own application")
            << QList<ProcessMemory>{process("/usr/bin/nautilus", 50 * MiB, files, terminal)} << 5
            << QStringList{row(terminal, 50 * MiB)};
        QTest::newRow("three web processes pooled")
            << QList<ProcessMemory>{process(webProcess, 100 * MiB), process(webProcess, 200 * MiB),
                                    process(webProcess, 300 * MiB)}
            << 5 << QStringList{webRow(600 * MiB)};
        // The owner has to be looked at before the web process path: 100 MiB go to the browser and
        // just the ownerless 40 MiB reach the pool.
        QTest::newRow("web process with an owner is the owner's")
            << QList<ProcessMemory>{process(webProcess, 100 * MiB, std::nullopt, browser),
                                    process(webProcess, 40 * MiB)}
            << 5 << QStringList{row(browser, 100 * MiB), webRow(40 * MiB)};
        // With no bundle, no owner and no web process path, 900 MiB vanish from the list instead
        // of heading it or forming a row for the rest.
        QTest::newRow("daemon not listed")
            << QList<ProcessMemory>{process("/usr/sbin/cupsd", 900 * MiB), app(files, 10 * MiB)}
            << 5 << QStringList{row(files, 10 * MiB)};
        // The match is on the whole last path component: neither a folder of that name nor a
        // longer file name counts.
        QTest::newRow("a folder named like the web process is not one")
            << QList<ProcessMemory>{process("/opt/WebKitWebProcess/daemon", 10 * MiB),
                                    process("/usr/bin/WebKitWebProcessX", 10 * MiB)}
            << 5 << QStringList{};
        QTest::newRow("zero footprints skipped, even of an application")
            << QList<ProcessMemory>{app(files, 0), process(webProcess, 0)} << 5 << QStringList{};
        QTest::newRow("heavier first, whatever the names")
            << QList<ProcessMemory>{app(named("Alpha"), 1 * MiB), app(named("Zeta"), 2 * MiB)} << 5
            << QStringList{row(named("Zeta"), 2 * MiB), row(named("Alpha"), 1 * MiB)};
        // Comparing character by character would put "Editor 10" first, as 1 sorts before 2. The
        // input is in the wrong order, so a stable sort alone cannot pass.
        QTest::newRow("equal bytes: 2 before 10")
            << QList<ProcessMemory>{app(named("Editor 10"), 64 * MiB),
                                    app(named("Editor 2"), 64 * MiB)}
            << 5
            << QStringList{row(named("Editor 2"), 64 * MiB), row(named("Editor 10"), 64 * MiB)};
        // By character code, upper-case B comes before lower-case a; the expected order ignores
        // that.
        QTest::newRow("equal bytes: case does not order")
            << QList<ProcessMemory>{app(named("Beta"), 64 * MiB), app(named("alpha"), 64 * MiB)}
            << 5 << QStringList{row(named("alpha"), 64 * MiB), row(named("Beta"), 64 * MiB)};
        // Same name as the other Files but another path: the two stay separate rows, since the
        // path is the key and not the name.
        const AppBundle otherFiles{"/home/u/.local/share/applications/files.desktop", "Files"};
        QTest::newRow("equal bytes and names keep the order first seen")
            << QList<ProcessMemory>{app(otherFiles, 8 * MiB), app(files, 8 * MiB)} << 5
            << QStringList{row(otherFiles, 8 * MiB), row(files, 8 * MiB)};
        // Enough rows that an unstable sort would reorder them.
        QList<ProcessMemory> manyTies;
        QStringList manyTiesRows;
        // Sorting ties by path text would put files-10 before files-2, so these rows also notice a
        // tie broken by path. The limit of 40 equals the number of rows, so nothing is cut.
        for (int i = 0; i < 40; ++i) {
            const AppBundle copy{QStringLiteral("/opt/files-%1.desktop").arg(i), "Files"};
            manyTies.append(app(copy, 8 * MiB));
            manyTiesRows.append(row(copy, 8 * MiB));
        }
        QTest::newRow("many equal rows keep the order first seen")
            << manyTies << 40 << manyTiesRows;
        // Both share one path, so they merge to 2 MiB; the later name is dropped.
        QTest::newRow("the name first seen is kept")
            << QList<ProcessMemory>{app(files, 1 * MiB), app({files.path, "Renamed"}, 1 * MiB)} << 5
            << QStringList{row(files, 2 * MiB)};

        // Given in an order other than by weight, so cutting before sorting would keep the wrong
        // rows.
        const QList<ProcessMemory> three{app(files, 10 * MiB), app(terminal, 30 * MiB),
                                         process(webProcess, 20 * MiB)};
        QTest::newRow("limit 0") << three << 0 << QStringList{};
        QTest::newRow("limit below 0") << three << -1 << QStringList{};
        // Negating this value overflows an int, so a limit below zero has to be handled by
        // comparison.
        QTest::newRow("smallest int limit")
            << three << std::numeric_limits<int>::min() << QStringList{};
        // The pooled web row competes for a place like an application: 30 and 20 MiB stay, 10 MiB
        // goes.
        QTest::newRow("limit cuts the lightest")
            << three << 2 << QStringList{row(terminal, 30 * MiB), webRow(20 * MiB)};
        QTest::newRow("fewer than the limit: all")
            << three << 5
            << QStringList{row(terminal, 30 * MiB), webRow(20 * MiB), row(files, 10 * MiB)};
        QTest::newRow("nothing") << QList<ProcessMemory>{} << 5 << QStringList{};

        // Two of these make 2^64, which would wrap to 0 and drop the heaviest application behind
        // one of a single byte. The sum stops at 2^64 - 1 instead.
        const quint64 huge = quint64(1) << 63;
        QTest::newRow("sum past 64 bits stays the largest")
            << QList<ProcessMemory>{app(files, huge), app(files, huge), app(terminal, 1)} << 5
            << QStringList{row(files, std::numeric_limits<quint64>::max()), row(terminal, 1)};
    }
    void top() {
        // QFETCH finds a column by name and checks its type, so these declarations must match the
        // addColumn calls.
        QFETCH(QList<ProcessMemory>, processes);
        QFETCH(int, limit);
        QFETCH(QStringList, expected);
        QCOMPARE(rows(AppMemoryRanking::top(processes, limit, english)), expected);
    }

    // The pooled row is told apart by its id and its missing bundle path, which the list uses for
    // the globe symbol.
    void withAncestorApplications_data() {
        QTest::addColumn<QList<ProcessMemory>>("processes");
        QTest::addColumn<QStringList>("expected");
        const QString chromium = QStringLiteral("/usr/lib/chromium/chromium");
        // Process 400 climbs 300, 100, 200 before it meets an application. Children are listed
        // before their parents, so the search cannot rely on list order, and the result keeps the
        // input's order.
        QTest::newRow("children and grandchildren of an application")
            << QList<ProcessMemory>{child(300, 100, chromium), child(200, 1, chromium, browser),
                                    child(400, 300, chromium), child(100, 200, chromium)}
            << QStringList{"300: Firefox ESR", "200: Firefox ESR", "400: Firefox ESR",
                           "100: Firefox ESR"};
        // Process 30 stops at 20 and takes its owner, Files, without going on to the terminal at
        // 10.
        QTest::newRow("the nearest application wins; owner before bundle")
            << QList<ProcessMemory>{child(10, 1, "/usr/bin/a", terminal),
                                    child(20, 10, "/usr/bin/b", browser, files), child(30, 20)}
            << QStringList{"10: Terminal", "20: Files", "30: Files"};
        QTest::newRow("an own application is kept")
            << QList<ProcessMemory>{child(10, 1, "/usr/bin/a", terminal),
                                    child(20, 10, "/usr/bin/b", browser)}
            << QStringList{"10: Terminal", "20: Firefox ESR"};
        // Process 20 is not in the list, so the chain from 30 breaks there and no application is
        // charged.
        QTest::newRow("a parent not listed ends the search")
            << QList<ProcessMemory>{child(10, 1, "/usr/bin/a", terminal), child(30, 20)}
            << QStringList{"10: Terminal", "30: -"};
        QTest::newRow("under the session, no application")
            << QList<ProcessMemory>{child(10, 1), child(20, 10), child(30, 0)}
            << QStringList{"10: -", "20: -", "30: -"};
        // 10 and 20 name each other as parent and 30 names itself; the climb has to end and find
        // nothing.
        QTest::newRow("a loop of parents")
            << QList<ProcessMemory>{child(10, 20), child(20, 10), child(30, 30)}
            << QStringList{"10: -", "20: -", "30: -"};
        QTest::newRow("web content under an application is the application's")
            << QList<ProcessMemory>{child(10, 1, "/usr/bin/epiphany", named("Web")),
                                    child(20, 10, webProcess)}
            << QStringList{"10: Web", "20: Web"};
    }
    void withAncestorApplications() {
        QFETCH(QList<ProcessMemory>, processes);
        QFETCH(QStringList, expected);
        QCOMPARE(charges(AppMemoryRanking::withAncestorApplications(processes)), expected);
    }

    void webPagesRow() {
        const QList<AppMemoryEntry> entries =
            AppMemoryRanking::top({process(webProcess, 100 * MiB)}, 5, english);
        // Comes before first(), which must not be called on an empty list; a failing QCOMPARE
        // returns from the slot.
        QCOMPARE(entries.size(), 1);
        // Compares the struct itself, because the text form cannot tell an absent bundle path from
        // one that is a dash. The extra parentheses keep the macro from splitting at the commas
        // inside the braces.
        QCOMPARE(entries.first(),
                 (AppMemoryEntry{"web-pages", "Web pages", std::nullopt, 100 * MiB}));
    }

    void share_data() {
        QTest::addColumn<quint64>("bytes");
        QTest::addColumn<std::optional<quint64>>("physical");
        QTest::addColumn<double>("expected");
        // 16 GiB, so one step of 1/512 is 32 MiB and half a step is 16 MiB.
        const std::optional<quint64> sixteen = 16 * 1024 * MiB;
        QTest::newRow("a quarter") << 4 * 1024 * MiB << sixteen << 0.25;
        // One byte over half a step rounds up to a full step, while 15 MiB in the next row rounds
        // down to 0.
        QTest::newRow("stepped to 1/512") << 16 * MiB + 1 << sixteen << 1.0 / 512;
        QTest::newRow("below half a step reads 0") << 15 * MiB << sixteen << 0.0;
        QTest::newRow("more than all of it is all of it") << 32 * 1024 * MiB << sixteen << 1.0;
        QTest::newRow("nothing") << quint64(0) << sixteen << 0.0;
        // Unknown and zero physical memory both give 0, the latter without a division by zero.
        QTest::newRow("physical memory unknown")
            << 4 * 1024 * MiB << std::optional<quint64>() << 0.0;
        QTest::newRow("physical memory zero") << 4 * 1024 * MiB << std::optional<quint64>(0) << 0.0;
    }
    void share() {
        QFETCH(quint64, bytes);
        QFETCH(std::optional<quint64>, physical);
        QFETCH(double, expected);
        QCOMPARE(AppMemoryRanking::share(bytes, physical), expected);
    }

    void format_data() {
        QTest::addColumn<quint64>("bytes");
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("expected");
        const QLocale german(QLocale::German, QLocale::Germany);
        QTest::newRow("512 MiB") << quint64(536870912) << english << "512 MB";
        QTest::newRow("1.5 GiB") << quint64(1610612736) << english << "1.5 GB";
        QTest::newRow("1.5 GiB, German") << quint64(1610612736) << german << "1,5 GB";
        QTest::newRow("zero") << quint64(0) << english << "0 MB";
        QTest::newRow("just under half a MiB") << quint64(524287) << english << "0 MB";
        QTest::newRow("half a MiB rounds up") << quint64(524288) << english << "1 MB";
        // Rounding halves to the even number would give 2 here.
        QTest::newRow("2.5 MiB rounds away from zero") << 5 * MiB / 2 << english << "3 MB";
        // The locale would normally write 1,000, or 1.000 in German; megabytes leave the separator
        // out, gigabytes keep it.
        QTest::newRow("no grouping in megabytes") << 1000 * MiB << english << "1000 MB";
        QTest::newRow("no grouping in megabytes, German") << 1000 * MiB << german << "1000 MB";
        // The unit is chosen from the exact byte count before rounding: one byte short of 2^30
        // stays in megabytes and then rounds up to 1024.
        QTest::newRow("just under 1 GiB reads 1024 MB")
            << quint64(1073741823) << english << "1024 MB";
        QTest::newRow("1 GiB") << quint64(1073741824) << english << "1.0 GB";
        QTest::newRow("1 TiB in gigabytes") << (quint64(1) << 40) << english << "1,024.0 GB";
        // 2^64 - 1 divided by 2^30 is just under 17,179,869,184 and rounds to it at one decimal.
        QTest::newRow("largest") << std::numeric_limits<quint64>::max() << english
                                 << "17,179,869,184.0 GB";
    }
    void format() {
        QFETCH(quint64, bytes);
        QFETCH(QLocale, locale);
        QFETCH(QString, expected);
        QCOMPARE(AppMemoryRanking::format(bytes, locale), expected);
    }
};

// Runs without a GUI application, so no display is needed. The moc output is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestAppMemoryRanking)
#include "tst_appmemoryranking.moc"

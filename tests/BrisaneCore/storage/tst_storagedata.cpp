/*
 * Checks how raw storage facts become what is shown: which volumes are listed and in what order,
 * the texts and the used share made from numbers, and a backup's state read from two tmutil
 * outputs. VolumeCandidate::visible and StorageFormat get plain values, so absent, negative and
 * NaN inputs can be tried one by one. TimeMachineReading::parse gets property lists, built by the
 * helpers or loaded as fixtures, and describe() flattens its result to one line. Absent input is
 * an empty optional, which differs from an empty text or a zero.
 */
#include "StorageData.h"

#include "Fixtures.h"

#include <QtTest>
#include <limits>

// Test columns and QFETCH identify a type through Qt's meta-type system, which these macros
// register it with. They must stand outside any namespace and before the first use of the types.
Q_DECLARE_METATYPE(QList<VolumeCandidate>)
Q_DECLARE_METATYPE(std::optional<double>)
Q_DECLARE_METATYPE(std::optional<qint64>)
Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(std::optional<QByteArray>)

namespace {

// A fixed locale keeps the decimal point and the digit grouping independent of the machine's
// settings.
const QLocale english(QLocale::English, QLocale::UnitedStates);
// These are typed because a row value must have exactly the type of its column, which std::nullopt
// would not.
const std::optional<double> noRate;
const std::optional<qint64> noBytes;
const std::optional<QString> noPhase;
const std::optional<QByteArray> noOutput;
const double notANumber = std::numeric_limits<double>::quiet_NaN();

VolumeCandidate volume(const QString& id, const QString& name, bool startup, bool system,
                       bool hidden, bool local) {
    return VolumeCandidate{id, name, startup, system, hidden, local};
}

// Volumes are told apart by name here, so rows that repeat an id give each entry its own name to
// show which one was kept.
QStringList names(const QList<VolumeCandidate>& volumes) {
    QStringList result;
    for (const VolumeCandidate& v : volumes)
        result.append(v.name);
    return result;
}

QByteArray plist(const QByteArray& dictionaryBody) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>" +
           dictionaryBody + "</dict>\n</plist>\n";
}

QByteArray destinationList(const QByteArray& entries) {
    return plist("<key>Destinations</key><array>" + entries + "</array>");
}

// Progress of a running backup with the given extra keys around a "Progress" dictionary.
QByteArray running(const QByteArray& progress, const QByteArray& extra = {}) {
    // A null progress leaves the key out, which is what running({}) does; an empty text that is
    // not null would give an empty dictionary.
    return plist(
        "<key>Running</key><integer>1</integer><key>BackupPhase</key>"
        "<string>Copying</string>" +
        (progress.isNull() ? QByteArray() : "<key>Progress</key><dict>" + progress + "</dict>") +
        extra);
}

QString describe(const TimeMachineReading& r) {
    // Indexed by the numeric value of the state, so the order has to follow the enumeration in
    // TimeMachineReading.
    static const char* const states[] = {"unavailable", "notConfigured", "idle", "running"};
    auto text = [](const auto& field) -> QString {
        if (!field)
            return QStringLiteral("-");
        // The decay is needed because *field is a reference. Twelve digits hide the rounding noise
        // of double arithmetic, while whole numbers take the last branch and keep each digit.
        if constexpr (std::is_same_v<std::decay_t<decltype(*field)>, double>)
            return QString::number(*field, 'g', 12);
        else if constexpr (std::is_same_v<std::decay_t<decltype(*field)>, QString>)
            return *field;
        else
            return QString::number(*field);
    };
    return QStringLiteral("%1 destination=%2 phase=%3 fraction=%4 copied=%5 total=%6")
        .arg(QLatin1String(states[int(r.state)]), text(r.destination), text(r.phase),
             text(r.fraction), text(r.copied), text(r.total));
}

} // namespace

class TestStorageData : public QObject {
    Q_OBJECT
private slots:
    void visible_data() {
        QTest::addColumn<QList<VolumeCandidate>>("candidates");
        QTest::addColumn<bool>("network");
        QTest::addColumn<QStringList>("expected");

        // Each of the next four differs from this plain volume in one flag, so a wrong result
        // points to the rule for that flag.
        const VolumeCandidate data = volume("d", "Data", false, false, false, true);
        const VolumeCandidate boot = volume("s", "Startup", true, false, false, true);
        const VolumeCandidate secondBoot = volume("s2", "Second startup", true, false, false, true);
        const VolumeCandidate share = volume("n", "Share", false, false, false, false);
        const VolumeCandidate hidden = volume("h", "Hidden", false, false, true, true);
        // The startup volume is not first here, so the expected lists also prove that it is moved
        // to the front.
        const QList<VolumeCandidate> mixed{data, boot, secondBoot, share, hidden};

        // Of two startup volumes the first is kept; the share falls to the network switch and the
        // hidden one to its flag.
        QTest::newRow("local only") << mixed << false << QStringList{"Startup", "Data"};
        QTest::newRow("with network") << mixed << true << QStringList{"Startup", "Data", "Share"};
        QTest::newRow("same volume twice, first wins")
            << QList<VolumeCandidate>{data, share,
                                      volume("d", "Data again", false, false, false, true)}
            << true << QStringList{"Data", "Share"};
        // The startup rule outranks the others: system, hidden and, with network volumes off,
        // remote would each exclude an ordinary volume.
        QTest::newRow("startup flagged system, hidden and remote is listed")
            << QList<VolumeCandidate>{data, volume("s", "Startup", true, true, true, false)}
            << false << QStringList{"Startup", "Data"};
        QTest::newRow("system volume never listed")
            << QList<VolumeCandidate>{volume("x", "Recovery", false, true, false, true), data}
            << true << QStringList{"Data"};
        QTest::newRow("hidden remote volume never listed")
            << QList<VolumeCandidate>{volume("x", "Dot share", false, false, true, false)} << true
            << QStringList{};
        // The copy comes first and has the same id "s". The startup volume has to claim its id
        // before the others are gone through, or the copy would be listed as well.
        QTest::newRow("non-startup copy of the startup volume dropped")
            << QList<VolumeCandidate>{volume("s", "Root again", false, false, false, true), boot}
            << false << QStringList{"Startup"};
        // The second startup is dropped without its id being noted as seen. Noting it would remove
        // "Data on s2" as a duplicate.
        QTest::newRow("dropped second startup does not hide a volume with its id")
            << QList<VolumeCandidate>{boot, secondBoot,
                                      volume("s2", "Data on s2", false, false, false, true)}
            << false << QStringList{"Startup", "Data on s2"};
        QTest::newRow("without a startup volume the order stays")
            << QList<VolumeCandidate>{volume("b", "B", false, false, false, true), data} << false
            << QStringList{"B", "Data"};
        QTest::newRow("nothing") << QList<VolumeCandidate>{} << true << QStringList{};
    }
    void visible() {
        QFETCH(QList<VolumeCandidate>, candidates);
        QFETCH(bool, network);
        QFETCH(QStringList, expected);
        QCOMPARE(names(VolumeCandidate::visible(candidates, network)), expected);
    }

    // A present rate wins over both flags. Without one, initial gives the dash, and otherwise
    // available decides between zero and "Unavailable".
    void diskRate_data() {
        QTest::addColumn<std::optional<double>>("rate");
        QTest::addColumn<bool>("initial");
        QTest::addColumn<bool>("available");
        QTest::addColumn<QString>("expected");
        QTest::newRow("not measured yet") << noRate << true << false << QStringLiteral("—");
        QTest::newRow("not measured yet, available") << noRate << true << true << "—";
        QTest::newRow("absent, available") << noRate << false << true << "0 KB/s";
        QTest::newRow("absent, unavailable") << noRate << false << false << "Unavailable";
        QTest::newRow("zero, initial, unavailable")
            << std::optional<double>(0) << true << false << "0 KB/s";
        QTest::newRow("zero") << std::optional<double>(0) << false << false << "0 KB/s";
        QTest::newRow("rate") << std::optional<double>(1536000) << false << true << "1.5 MB/s";
        // A small rate stays in bytes, but zero is written as 0 KB/s in the rows above, so zero is
        // a case of its own.
        QTest::newRow("small rate") << std::optional<double>(512) << true << false << "512 B/s";
    }
    void diskRate() {
        QFETCH(std::optional<double>, rate);
        QFETCH(bool, initial);
        QFETCH(bool, available);
        QFETCH(QString, expected);
        QCOMPARE(StorageFormat::diskRate(rate, initial, available, english), expected);
    }

    void backupPhase_data() {
        QTest::addColumn<std::optional<QString>>("phase");
        QTest::addColumn<std::optional<double>>("fraction");
        QTest::addColumn<QString>("expected");
        // An empty name gives an optional that has a value, unlike noPhase; both lead to the
        // general text.
        auto phase = [](const char* name) { return std::optional<QString>(QString(name)); };
        const std::optional<double> half = 0.5;

        QTest::newRow("absent") << noPhase << half << "Backing up…";
        QTest::newRow("copying") << phase("Copying") << std::optional<double>(0.424)
                                 << "Backing up · 42%";
        // 0 and 1 belong to the valid range, and 0 must not be taken for a missing fraction.
        QTest::newRow("copying at 0")
            << phase("Copying") << std::optional<double>(0) << "Backing up · 0%";
        QTest::newRow("copying done")
            << phase("Copying") << std::optional<double>(1) << "Backing up · 100%";
        // A fraction out of range drops the percentage instead of being capped to 100%; the same
        // goes for the negative row.
        QTest::newRow("copying beyond 1")
            << phase("Copying") << std::optional<double>(1.2) << "Backing up…";
        QTest::newRow("copying below 0")
            << phase("Copying") << std::optional<double>(-0.1) << "Backing up…";
        // Comparisons with NaN are false, so a check of the form "below 0 or above 1" would let it
        // pass; the test has to ask whether the value is inside the range.
        QTest::newRow("copying NaN")
            << phase("Copying") << std::optional<double>(notANumber) << "Backing up…";
        QTest::newRow("copying without fraction") << phase("Copying") << noRate << "Backing up…";
        QTest::newRow("lower-case copying") << phase("copying") << half << "Backing up…";
        QTest::newRow("unknown") << phase("Dancing") << half << "Backing up…";
        QTest::newRow("empty name") << phase("") << half << "Backing up…";
        QTest::newRow("waiting for indexing")
            << phase("WaitingForIndexing") << noRate << "Waiting for indexing…";
        // Several names share one text. Each gets a fraction of 0.5 that must not appear, since
        // the percentage belongs to Copying.
        for (const char* name :
             {"Starting", "Preparing", "MountingBackupVol", "PreparingSourceVolumes",
              "PreparingDestinationVolumes", "CreatingBackup", "FindingChanges",
              "CalculatingChanges", "Scanning", "RunningPreflight", "Preflight"})
            QTest::newRow(name) << phase(name) << half << "Preparing…";
        for (const char* name :
             {"Finishing", "FinishingBackup", "CleaningUp", "UnmountingBackupVol"})
            QTest::newRow(name) << phase(name) << half << "Finishing…";
        for (const char* name :
             {"Thinning", "ThinningPreBackup", "ThinningPostBackup", "DeletingOldBackups"})
            QTest::newRow(name) << phase(name) << half << "Thinning…";
        for (const char* name : {"Verifying", "VerifyingBackup", "HealthCheck"})
            QTest::newRow(name) << phase(name) << half << "Verifying…";
        QTest::newRow("case matters") << phase("preparing") << noRate << "Backing up…";
    }
    void backupPhase() {
        QFETCH(std::optional<QString>, phase);
        QFETCH(std::optional<double>, fraction);
        QFETCH(QString, expected);
        QCOMPARE(StorageFormat::backupPhase(phase, fraction, english), expected);
    }

    void capacity_data() {
        QTest::addColumn<std::optional<qint64>>("free");
        QTest::addColumn<std::optional<qint64>>("total");
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("expected");
        auto bytes = [](qint64 b) { return std::optional<qint64>(b); };
        // Units are powers of ten: 245.107 and 994.66 billion bytes round to 245 and 995. With
        // units based on 1024 the total would read 926.
        QTest::newRow("example") << bytes(245107000000) << bytes(994662584320) << english
                                 << "245 GB free of 995 GB";
        // Free space of 2,000 GB on a 1,000 GB volume is cut to the total. GB is kept even here,
        // hence the grouped four digits.
        QTest::newRow("free capped at total") << bytes(2000000000000) << bytes(1000000000000)
                                              << english << "1,000 GB free of 1,000 GB";
        QTest::newRow("grouping of the locale")
            << bytes(2000000000000) << bytes(1000000000000) << QLocale(QLocale::German)
            << "1.000 GB free of 1.000 GB";
        // 2.5 becomes 2 and 3.5 becomes 4. Rounding halves up would give 3 and 4.
        QTest::newRow("halves to even")
            << bytes(2500000000) << bytes(3500000000) << english << "2 GB free of 4 GB";
        // One byte is a valid total although it rounds to 0 MB; the text turns to "Unavailable"
        // for a total of 0, not for a displayed 0.
        QTest::newRow("tiny volume") << bytes(0) << bytes(1) << english << "0 MB free of 0 MB";
        QTest::newRow("full 64 MB volume")
            << bytes(0) << bytes(64000000) << english << "0 MB free of 64 MB";
        QTest::newRow("300 MB stick")
            << bytes(120400000) << bytes(300000000) << english << "120 MB free of 300 MB";
        // Each number picks its own unit; the free part does not follow the total to GB, where it
        // would round to 0.
        QTest::newRow("nearly full disk")
            << bytes(400000000) << bytes(500000000000) << english << "400 MB free of 500 GB";
        QTest::newRow("megabytes halves to even")
            << bytes(2500000) << bytes(3500000) << english << "2 MB free of 4 MB";
        // 999.4 rounds to 999 MB. 999.5 rounds to the even 1000, so the unit has to be chosen
        // after rounding, or the total would read 1,000 MB.
        QTest::newRow("what rounds to 1,000 MB reads 1 GB")
            << bytes(999400000) << bytes(999500000) << english << "999 MB free of 1 GB";
        QTest::newRow("exactly 1 GB")
            << bytes(1000000000) << bytes(1000000000) << english << "1 GB free of 1 GB";
        QTest::newRow("empty total") << bytes(0) << bytes(0) << english << "Unavailable";
        QTest::newRow("negative free") << bytes(-1) << bytes(100) << english << "Unavailable";
        QTest::newRow("negative total") << bytes(0) << bytes(-100) << english << "Unavailable";
        QTest::newRow("free absent") << noBytes << bytes(100) << english << "Unavailable";
        QTest::newRow("total absent") << bytes(1) << noBytes << english << "Unavailable";
    }
    void capacity() {
        QFETCH(std::optional<qint64>, free);
        QFETCH(std::optional<qint64>, total);
        QFETCH(QLocale, locale);
        QFETCH(QString, expected);
        QCOMPARE(StorageFormat::capacity(free, total, locale), expected);
    }

    // The used share is rounded to steps of 1/512, which doubles hold exactly, so the expected
    // values carry no error of their own. Unusable input gives 0.
    void used_data() {
        QTest::addColumn<std::optional<qint64>>("free");
        QTest::addColumn<std::optional<qint64>>("total");
        QTest::addColumn<double>("expected");
        auto bytes = [](qint64 b) { return std::optional<qint64>(b); };
        QTest::newRow("full") << bytes(0) << bytes(1) << 1.0;
        // 999 of 1000 bytes are used: 0.999 × 512 = 511.488, rounded to 511 steps.
        QTest::newRow("almost full") << bytes(1) << bytes(1000) << 511.0 / 512;
        QTest::newRow("free beyond total") << bytes(5) << bytes(4) << 0.0;
        QTest::newRow("half") << bytes(500) << bytes(1000) << 0.5;
        // 1 of 1024 used is half a step and becomes 1. Rounding to even, as capacity() does, would
        // give 0.
        QTest::newRow("half step rounds away from zero") << bytes(1023) << bytes(1024) << 1.0 / 512;
        QTest::newRow("empty total") << bytes(0) << bytes(0) << 0.0;
        QTest::newRow("negative free") << bytes(-1) << bytes(10) << 0.0;
        QTest::newRow("absent") << noBytes << bytes(10) << 0.0;
    }
    void used() {
        QFETCH(std::optional<qint64>, free);
        QFETCH(std::optional<qint64>, total);
        QFETCH(double, expected);
        QCOMPARE(StorageFormat::used(free, total), expected);
    }

    // The two inputs are the outputs of separate commands, and either may be absent. With a backup
    // running the status alone is enough, while the idle state also needs a readable destination
    // list.
    void parse_data() {
        QTest::addColumn<std::optional<QByteArray>>("status");
        QTest::addColumn<std::optional<QByteArray>>("destinations");
        QTest::addColumn<QString>("expected");
        auto out = [](const QByteArray& b) { return std::optional<QByteArray>(b); };
        const auto copying = out(fixture("tmutil/status-copying.plist"));
        const auto idle = out(fixture("tmutil/status-idle.plist"));
        const auto two = out(fixture("tmutil/destinations-two.plist"));
        const auto none = out(fixture("tmutil/destinations-empty.plist"));
        const QString unavailable =
            QStringLiteral("unavailable destination=- phase=- fraction=- copied=- total=-");
        // Shared by the rows in which the destination is unknown for different reasons: the
        // copying status has to survive each of them unchanged.
        const QString copyingNoDestination =
            QStringLiteral("running destination=- phase=Copying fraction=0.6 copied=7340032000 "
                           "total=14680064000");

        QTest::newRow("running, destination by its id")
            << copying << two
            << "running destination=Office NAS phase=Copying fraction=0.6 copied=7340032000 "
               "total=14680064000";
        QTest::newRow("running without destination output")
            << copying << noOutput << copyingNoDestination;
        QTest::newRow("running, destination output unreadable")
            << copying << out("tmutil: not permitted") << copyingNoDestination;
        QTest::newRow("running, no destinations configured")
            << copying << none << copyingNoDestination;
        QTest::newRow("idle, last destination")
            << idle << two << "idle destination=Archive phase=- fraction=- copied=- total=-";
        // Without this output, idle cannot be told from not configured, so neither is claimed.
        QTest::newRow("idle without destination output") << idle << noOutput << unavailable;
        // A readable but empty list is an answer, unlike a missing one. While a backup runs, the
        // same list does not change the state.
        QTest::newRow("idle, empty destination list")
            << idle << none << "notConfigured destination=- phase=- fraction=- copied=- total=-";
        // One entry of the wrong type spoils the list; the valid entry "A" is not used.
        QTest::newRow("idle, destinations not all dictionaries")
            << idle
            << out(destinationList("<dict><key>Name</key><string>A</string></dict>"
                                   "<string>B</string>"))
            << unavailable;
        QTest::newRow("idle, destinations of wrong type")
            << idle << out(plist("<key>Destinations</key><string>A</string>")) << unavailable;
        // A wrong type inside an entry costs just the name. The entry still counts, so the state
        // is idle and not notConfigured.
        QTest::newRow("idle, destination name of wrong type")
            << idle << out(destinationList("<dict><key>Name</key><integer>7</integer></dict>"))
            << "idle destination=- phase=- fraction=- copied=- total=-";

        QTest::newRow("status absent") << noOutput << two << unavailable;
        QTest::newRow("status plain text")
            << out("Backup session status: idle\n") << two << unavailable;
        // A missing Running is not read as "not running"; without it the state is unknown.
        QTest::newRow("status without Running")
            << out(plist("<key>BackupPhase</key><string>Copying</string>")) << two << unavailable;
        // An integer or a boolean is accepted, but not a digit in a string.
        QTest::newRow("Running of wrong type")
            << out(plist("<key>Running</key><string>1</string>")) << two << unavailable;
        QTest::newRow("top level not a dictionary")
            << out("<plist version=\"1.0\"><array><integer>1</integer></array></plist>") << two
            << unavailable;
        QTest::newRow("Running as a boolean")
            << out(plist("<key>Running</key><true/>")) << noOutput
            << "running destination=- phase=- fraction=- copied=- total=-";
        QTest::newRow("not running as a boolean")
            << out(plist("<key>Running</key><false/>")) << two
            << "idle destination=Archive phase=- fraction=- copied=- total=-";

        // The phase and the id have types that the reader turns into missing values. The rest
        // stays usable, and without an id the last destination is shown.
        QTest::newRow("unknown elements and types read as missing")
            << out(plist("<note>ignored</note><key>Running</key><integer>1</integer>"
                         "<key>BackupPhase</key><data>Q29weWluZw==</data>"
                         "<key>Widget</key><widget><part><part/></part></widget>"
                         "<key>DestinationID</key><date>2025-01-01T00:00:00Z</date>"))
            << two << "running destination=Archive phase=- fraction=- copied=- total=-";

        // The id is tried first, then the last destination, then the first entry.
        QTest::newRow("unmatched id falls back to the last destination")
            << out(plist("<key>Running</key><integer>1</integer>"
                         "<key>DestinationID</key><string>nope</string>"))
            << two << "running destination=Archive phase=- fraction=- copied=- total=-";
        QTest::newRow("id compared exactly")
            << out(plist("<key>Running</key><integer>1</integer><key>DestinationID</key>"
                         "<string>0c9a77e4-1d2b-4f3a-8b5c-6e7d8f9a0b1c</string>"))
            << two << "running destination=Archive phase=- fraction=- copied=- total=-";
        // LastDestination is present on the second entry but 0, so it does not count and the first
        // entry is taken.
        QTest::newRow("unmatched id without last destination falls back to the first")
            << out(plist("<key>Running</key><integer>1</integer>"
                         "<key>DestinationID</key><string>nope</string>"))
            << out(destinationList("<dict><key>ID</key><string>a</string><key>Name</key>"
                                   "<string>First</string></dict>"
                                   "<dict><key>ID</key><string>b</string><key>Name</key>"
                                   "<string>Second</string><key>LastDestination</key>"
                                   "<integer>0</integer></dict>"))
            << "running destination=First phase=- fraction=- copied=- total=-";

        // The phase fills the last quarter of the whole, so the fraction is (1 - 0.25) + 0.5 ×
        // 0.25 = 0.875. The share may come as text, unlike the percent, which is missing as a
        // string further down.
        QTest::newRow("phase share as a string")
            << out(running("<key>Percent</key><real>0.5</real>",
                           "<key>FractionOfProgressBar</key><string>0.25</string>"))
            << noOutput << "running destination=- phase=Copying fraction=0.875 copied=- total=-";
        // The percent is checked before it is combined: 0.2 + 1.5 × 0.8 would give 1.4. The share
        // alone gives no fraction.
        QTest::newRow("percent out of range ignores the share")
            << out(running("<key>Percent</key><real>1.5</real>",
                           "<key>FractionOfProgressBar</key><real>0.8</real>"))
            << noOutput << "running destination=- phase=Copying fraction=- copied=- total=-";
        // A share of 0 would turn the formula into 1 for any percent, like a finished backup. It
        // is ignored instead.
        QTest::newRow("zero share leaves the percent")
            << out(running("<key>Percent</key><real>0.5</real>",
                           "<key>FractionOfProgressBar</key><integer>0</integer>"))
            << noOutput << "running destination=- phase=Copying fraction=0.5 copied=- total=-";
        QTest::newRow("share beyond 1 leaves the percent")
            << out(running("<key>Percent</key><real>0.5</real>",
                           "<key>FractionOfProgressBar</key><real>1.5</real>"))
            << noOutput << "running destination=- phase=Copying fraction=0.5 copied=- total=-";
        QTest::newRow("share not a number leaves the percent")
            << out(running("<key>Percent</key><real>0.5</real>",
                           "<key>FractionOfProgressBar</key><string>most</string>"))
            << noOutput << "running destination=- phase=Copying fraction=0.5 copied=- total=-";
        QTest::newRow("percent as a string is missing")
            << out(running("<key>Percent</key><string>0.5</string>")) << noOutput
            << "running destination=- phase=Copying fraction=- copied=- total=-";
        QTest::newRow("percent NaN")
            << out(running("<key>Percent</key><real>nan</real>")) << noOutput
            << "running destination=- phase=Copying fraction=- copied=- total=-";
        // Passing {} leaves out Progress, where the percent is looked up; the share beside it is
        // not enough.
        QTest::newRow("no progress dictionary")
            << out(running({}, "<key>FractionOfProgressBar</key><real>0.5</real>")) << noOutput
            << "running destination=- phase=Copying fraction=- copied=- total=-";

        QTest::newRow("bytes of -1")
            << out(running("<key>bytes</key><integer>-1</integer>"
                           "<key>totalBytes</key><integer>10</integer>"))
            << noOutput << "running destination=- phase=Copying fraction=- copied=- total=10";
        QTest::newRow("bytes NaN") << out(running("<key>bytes</key><real>nan</real>")) << noOutput
                                   << "running destination=- phase=Copying fraction=- copied=- "
                                      "total=-";
        // 2^64 is one more than an unsigned 64-bit integer holds. The property list reader passes
        // it on as a double, so the range has to be checked before the conversion.
        QTest::newRow("bytes of 2^64 as an integer")
            << out(running("<key>bytes</key><integer>18446744073709551616</integer>")) << noOutput
            << "running destination=- phase=Copying fraction=- copied=- total=-";
        QTest::newRow("bytes of 2^64 as a real")
            << out(running("<key>bytes</key><real>18446744073709551616</real>")) << noOutput
            << "running destination=- phase=Copying fraction=- copied=- total=-";
        // 2^64 - 2048 is the largest double below 2^64, and 9007199254740993 is 2^53 + 1, which no
        // double can hold. Integers therefore must not pass through a double on the way.
        QTest::newRow("bytes just below 2^64 kept exactly")
            << out(running("<key>bytes</key><integer>18446744073709549568</integer>"
                           "<key>totalBytes</key><integer>9007199254740993</integer>"))
            << noOutput
            << "running destination=- phase=Copying fraction=- copied=18446744073709549568 "
               "total=9007199254740993";
        // The fraction is cut off; rounding would give 13.
        QTest::newRow("bytes as a real are truncated")
            << out(running("<key>bytes</key><real>12.7</real>")) << noOutput
            << "running destination=- phase=Copying fraction=- copied=12 total=-";
        QTest::newRow("bytes as a string are missing")
            << out(running("<key>bytes</key><string>12</string>")) << noOutput
            << "running destination=- phase=Copying fraction=- copied=- total=-";
        QTest::newRow("bytes not an integer")
            << out(running("<key>bytes</key><integer>12abc</integer>")) << noOutput
            << "running destination=- phase=Copying fraction=- copied=- total=-";
    }
    void parse() {
        QFETCH(std::optional<QByteArray>, status);
        QFETCH(std::optional<QByteArray>, destinations);
        QFETCH(QString, expected);
        QCOMPARE(describe(TimeMachineReading::parse(status, destinations)), expected);
    }
};

QTEST_GUILESS_MAIN(TestStorageData)
#include "tst_storagedata.moc"

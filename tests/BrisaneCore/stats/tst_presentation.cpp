/*
 * Checks how a StatsSnapshot becomes the texts and bar lengths that PreparedStats holds ready for
 * display. The constructor takes the snapshot, the scale for the network bar and a locale, and the
 * tests compare its fields with fixed values. System and network figures are filled independently,
 * so a snapshot with one half leaves the other at its defaults. Shares are rounded to steps of
 * 1/512, which is why several expected lengths are written as fractions of 512.
 */
#include "Presentation.h"

#include <QTest>

namespace {

const QLocale english(QLocale::English, QLocale::UnitedStates);
constexpr quint64 gib = 1ull << 30;

CPUUsage usage(QList<double> cores) {
    CPUUsage result;
    result.total = 0.45;
    result.user = 0.3;
    result.system = 0.15;
    result.cores = std::move(cores);
    return result;
}

// Both ends are included: range(4, 9) holds six indices, and a first above last gives an empty
// list.
QList<int> range(int first, int last) {
    QList<int> indices;
    for (int i = first; i <= last; ++i)
        indices.append(i);
    return indices;
}

} // namespace

class TestPresentation : public QObject {
    Q_OBJECT

private slots:
    void emptyValue() {
        const PreparedStats empty;
        QCOMPARE(empty.cpu, "Unavailable");
        QCOMPARE(empty.user, "User Unavailable");
        QCOMPARE(empty.system, "System Unavailable");
        QCOMPARE(empty.gpu, "Unavailable");
        QCOMPARE(empty.memory, "Unavailable");
        QCOMPARE(empty.app, "App —");
        QCOMPARE(empty.wired, "Wired —");
        QCOMPARE(empty.compressed, "Compressed —");
        QCOMPARE(empty.pressure, MemoryPressure::unavailable);
        QCOMPARE(empty.swap, "Swap — GB");
        // Missing values still give a bar its full number of segments, each zero: two for
        // processor and network, one for graphics, three for memory.
        QCOMPARE(empty.cpuBar, (QList<double>{0, 0}));
        QCOMPARE(empty.gpuBar, (QList<double>{0}));
        QCOMPARE(empty.memoryBar, (QList<double>{0, 0, 0}));
        QCOMPARE(empty.cores, CorePresentation());
        QCOMPARE(empty.up, "—");
        QCOMPARE(empty.down, "—");
        QCOMPARE(empty.networkBar, (QList<double>{0, 0}));
        QCOMPARE(empty.kind, "Unavailable");
        QCOMPARE(empty.ipv4, "Unavailable");
        QCOMPARE(empty.ipv6, "");
        // A snapshot that read nothing shows exactly the empty texts.
        QCOMPARE(PreparedStats(StatsSnapshot(), 1e6, english), empty);
    }

    void systemTexts() {
        StatsSnapshot snapshot;
        snapshot.cpu = usage({0.2, 0.7});
        snapshot.gpu = 0.37;
        // In order: used, physical, application, wired and compressed memory. The extra third
        // makes the used figure 12.33, shown as 12.3; sizes are divided by 2^30 although the text
        // says GB.
        snapshot.memory = MemoryReading{12 * gib + gib / 3, 16 * gib, 8 * gib, 2 * gib, gib};
        snapshot.pressure = MemoryPressure::warning;
        snapshot.swap = gib + gib / 2;
        const PreparedStats prepared(snapshot, 1e6, english);
        QCOMPARE(prepared.cpu, "45%");
        QCOMPARE(prepared.user, "User 30%");
        QCOMPARE(prepared.system, "System 15%");
        // User share first, then system: 0.3 * 512 = 153.6 rounds to 154, and 0.15 * 512 = 76.8
        // rounds to 77.
        QCOMPARE(prepared.cpuBar, (QList<double>{154 / 512.0, 77 / 512.0}));
        QCOMPARE(prepared.gpu, "37%");
        QCOMPARE(prepared.gpuBar, (QList<double>{189 / 512.0}));
        QCOMPARE(prepared.memory, "12.3 / 16 GB");
        QCOMPARE(prepared.app, "App 8.0");
        QCOMPARE(prepared.wired, "Wired 2.0");
        QCOMPARE(prepared.compressed, "Compressed 1.0");
        // The segments are shares of physical memory, not of the used figure.
        QCOMPARE(prepared.memoryBar, (QList<double>{0.5, 0.125, 0.0625}));
        QCOMPARE(prepared.pressure, MemoryPressure::warning);
        QCOMPARE(prepared.swap, "Swap 1.5 GB");
        // 0.2 * 512 = 102.4 and 0.7 * 512 = 358.4 both round down, while the labels come out as
        // plain percentages.
        QCOMPARE(prepared.cores.values, (QList<double>{102 / 512.0, 358 / 512.0}));
        QCOMPARE(prepared.cores.labels, (QStringList{"20%", "70%"}));
        // The network half is untouched.
        QCOMPARE(prepared.kind, "Unavailable");
        QCOMPARE(prepared.networkBar, (QList<double>{0, 0}));
    }

    void localeDecides() {
        StatsSnapshot snapshot;
        snapshot.memory = MemoryReading{12 * gib + gib / 3, 16 * gib, 8 * gib, 2 * gib, gib};
        // 1536 GiB stays in GB instead of moving up to TB, and is large enough to show the German
        // grouping point as well as the decimal comma.
        snapshot.swap = 1536 * gib;
        const PreparedStats prepared(snapshot, 1e6, QLocale(QLocale::German, QLocale::Germany));
        QCOMPARE(prepared.memory, "12,3 / 16 GB");
        QCOMPARE(prepared.swap, "Swap 1.536,0 GB");
    }

    void cores_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<QList<CoreGroup>>("clusters");
        QTest::addColumn<QList<CoreGroup>>("shown");
        // The given order is kept: performance cores come first though their indices 4 to 9 follow
        // the efficiency cores' 0 to 3.
        const QList<CoreGroup> apple{{"Performance", range(4, 9)}, {"Efficiency", range(0, 3)}};
        QTest::newRow("clusters covering every processor") << 10 << apple << apple;
        // Processors 8 and 9 belong to no cluster, so the groups are dropped whole for a single
        // one named Cores that lists what was measured.
        QTest::newRow("clusters covering 0-7 of 10")
            << 10 << QList<CoreGroup>{{"Performance", range(0, 3)}, {"Efficiency", range(4, 7)}}
            << QList<CoreGroup>{{"Cores", range(0, 9)}};
        // Index 8 is one past the last of eight measured processors, so there is no value that
        // could be shown for it.
        QTest::newRow("clusters naming a processor that was not measured")
            << 8 << QList<CoreGroup>{{"Performance", range(0, 3)}, {"Efficiency", range(4, 8)}}
            << QList<CoreGroup>{{"Cores", range(0, 7)}};
        QTest::newRow("no clusters")
            << 4 << QList<CoreGroup>{} << QList<CoreGroup>{{"Cores", range(0, 3)}};
        QTest::newRow("only performance cores")
            << 4 << QList<CoreGroup>{{"Performance", range(0, 3)}}
            << QList<CoreGroup>{{"Performance", range(0, 3)}};
    }

    void cores() {
        QFETCH(int, count);
        QFETCH(QList<CoreGroup>, clusters);
        QFETCH(QList<CoreGroup>, shown);
        StatsSnapshot snapshot;
        snapshot.cpu = usage(QList<double>(count, 0.5));
        snapshot.groups = clusters;
        const PreparedStats prepared(snapshot, 1e6, english);
        QCOMPARE(prepared.cores.groups, shown);
        QCOMPARE(prepared.cores.values, QList<double>(count, 0.5));
        QCOMPARE(prepared.cores.labels, QStringList(count, "50%"));
    }

    void coresNeedProcessorUsage() {
        StatsSnapshot snapshot;
        snapshot.groups = {{"Performance", range(0, 3)}};
        QCOMPARE(PreparedStats(snapshot, 1e6, english).cores, CorePresentation());
    }

    void network_data() {
        QTest::addColumn<std::optional<NetworkReading>>("reading");
        QTest::addColumn<double>("scale");
        QTest::addColumn<QStringList>("texts"); // up, down, kind, ipv4, ipv6
        QTest::addColumn<QList<double>>("bar");
        QTest::newRow("no reading")
            << std::optional<NetworkReading>() << 1e6
            << QStringList{"—", "—", "Unavailable", "Unavailable", ""} << QList<double>{0, 0};
        // Kind and addresses show without a rate; the empty last member leaves both rates as
        // dashes and the bar at zero.
        QTest::newRow("reading without a rate")
            << std::optional(
                   NetworkReading{"wlp2s0", "Wi-Fi", "192.168.1.20", "fe80::1%wlp2s0", {}})
            << 1e6 << QStringList{"—", "—", "Wi-Fi", "192.168.1.20", "fe80::1%wlp2s0"}
            << QList<double>{0, 0};
        // ByteRate holds download first, but the texts and the bar put upload first: 5e5 / 4e6 =
        // 0.125, then 2e6 / 4e6 = 0.5. Rates count in thousands, so 2e6 is 2.0 MB/s.
        QTest::newRow("no IPv6 address")
            << std::optional(
                   NetworkReading{"enp3s0", "Ethernet", "10.0.0.2", {}, ByteRate{2e6, 5e5}})
            << 4e6 << QStringList{"500.0 KB/s", "2.0 MB/s", "Ethernet", "10.0.0.2", ""}
            << QList<double>{0.125, 0.5};
        // 999 / 1e6 * 512 is about 0.51 and rounds up to one step. A missing IPv4 address reads
        // Unavailable, while a missing IPv6 address leaves its text empty.
        QTest::newRow("no address at all")
            << std::optional(NetworkReading{"wwan0", "Cellular", {}, {}, ByteRate{0, 999}}) << 1e6
            << QStringList{"999 B/s", "0 B/s", "Cellular", "Unavailable", ""}
            << QList<double>{1 / 512.0, 0};
    }

    void network() {
        QFETCH(std::optional<NetworkReading>, reading);
        QFETCH(double, scale);
        QFETCH(QStringList, texts);
        QFETCH(QList<double>, bar);
        StatsSnapshot snapshot;
        snapshot.network = reading;
        const PreparedStats prepared(snapshot, scale, english);
        QCOMPARE(
            (QStringList{prepared.up, prepared.down, prepared.kind, prepared.ipv4, prepared.ipv6}),
            texts);
        QCOMPARE(prepared.networkBar, bar);
        // The system half is untouched.
        QCOMPARE(prepared.cpu, "Unavailable");
    }
};

QTEST_GUILESS_MAIN(TestPresentation)
#include "tst_presentation.moc"

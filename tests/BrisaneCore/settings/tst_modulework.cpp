/*
 * Checks which models work and what becomes of the now-playing track for a given panel state. Each
 * row of decision_data says whether the panel samples, which modules are hidden or collapsed and
 * how two settings stand, followed by the expected result. decision() runs once per row, hands
 * those inputs to ModuleWork::of in one struct and compares what comes back. The flags first pass
 * through working(), which turns them into a list of names, so a failing row can report a name and
 * not just a bare bool.
 */
#include "ModuleWork.h"

#include <QtTest>

using Track = ModuleWork::Track;

// The models that work, by name, in a fixed order.
static QStringList working(const ModuleWork& work) {
    QStringList names;
    // The expected lists in the table have to follow this order, because string lists compare
    // element by element: "system" before "weather" would fail even with the right flags set.
    const QList<QPair<bool, QString>> flags{
        {work.weather, "weather"}, {work.appMemory, "appMemory"},
        {work.system, "system"},   {work.network, "network"},
        {work.storage, "storage"}, {work.networkVolumes, "networkVolumes"}};
    for (const auto& [works, name] : flags) {
        if (works)
            names.append(name);
    }
    return names;
}

class TestModuleWork : public QObject {
    Q_OBJECT
private slots:
    void decision_data() {
        QTest::addColumn<bool>("sampling");
        QTest::addColumn<QStringList>("hidden");
        QTest::addColumn<QStringList>("collapsed");
        QTest::addColumn<bool>("showAppMemory");
        QTest::addColumn<bool>("showNetworkVolumes");
        QTest::addColumn<QStringList>("working");
        QTest::addColumn<Track>("nowPlaying");
        const QStringList none;
        const QStringList readers{"system", "network", "storage"};
        // What works in an open panel with both settings off. appMemory and networkVolumes come in
        // through their settings, so rows that turn one on spell out their own list.
        const QStringList all = QStringList{"weather"} + readers;
        QTest::newRow("open") << true << none << none << false << false << all << Track::follow;
        QTest::newRow("open, apps by memory on")
            << true << none << none << true << false
            << QStringList{"weather", "appMemory", "system", "network", "storage"} << Track::follow;
        // The readers follow the module list alone; their sampler knows whether the panel shows.
        QTest::newRow("closed") << false << none << none << true << true
                                << readers + QStringList{"networkVolumes"} << Track::forget;
        // Closing alone gives Track::forget, as in the row above; a collapsed nowPlaying outweighs
        // that and keeps the track.
        QTest::newRow("closed, now playing collapsed") << false << none << QStringList{"nowPlaying"}
                                                       << false << false << readers << Track::keep;
        QTest::newRow("now playing collapsed")
            << true << none << QStringList{"nowPlaying"} << false << false << all << Track::keep;
        QTest::newRow("now playing hidden")
            << true << QStringList{"nowPlaying"} << none << false << false << all << Track::forget;
        // With the module in both lists, collapsed wins over hidden: the result is keep, not the
        // forget of the row above.
        QTest::newRow("now playing hidden and collapsed")
            << true << QStringList{"nowPlaying"} << QStringList{"nowPlaying"} << false << false
            << all << Track::keep;
        QTest::newRow("weather collapsed")
            << true << none << QStringList{"weather"} << false << false << readers << Track::follow;
        // For weather, hidden and collapsed come to the same thing, unlike for nowPlaying, where
        // they give forget and keep.
        QTest::newRow("weather hidden")
            << true << QStringList{"weather"} << none << false << false << readers << Track::follow;
        // appMemory drops out together with system although its setting is on. It needs an open
        // panel, a system module that is neither hidden nor collapsed, and the setting, all at
        // once.
        QTest::newRow("system collapsed, apps by memory on")
            << true << none << QStringList{"system"} << true << false
            << QStringList{"weather", "network", "storage"} << Track::follow;
        QTest::newRow("system hidden, apps by memory on")
            << true << QStringList{"system"} << none << true << false
            << QStringList{"weather", "network", "storage"} << Track::follow;
        QTest::newRow("others collapsed, apps by memory on")
            << true << none << QStringList{"network", "storage"} << true << false
            << QStringList{"weather", "appMemory", "system"} << Track::follow;
        QTest::newRow("network hidden")
            << true << QStringList{"network"} << none << false << false
            << QStringList{"weather", "system", "storage"} << Track::follow;
        // Storage passes the volumes setting on even while it does not work.
        QTest::newRow("storage hidden, network volumes on")
            << true << QStringList{"storage"} << none << false << true
            << QStringList{"weather", "system", "network", "networkVolumes"} << Track::follow;
        QTest::newRow("closed, everything hidden")
            << false << QStringList{"nowPlaying", "weather", "system", "network", "storage"} << none
            << true << false << none << Track::forget;
    }

    void decision() {
        QFETCH(bool, sampling);
        QFETCH(QStringList, hidden);
        QFETCH(QStringList, collapsed);
        QFETCH(bool, showAppMemory);
        QFETCH(bool, showNetworkVolumes);
        // The first argument of ModulePreferences stays empty in every row, so the table says
        // nothing about its influence.
        const ModuleWork work = ModuleWork::of({.sampling = sampling,
                                                .modules = ModulePreferences({}, hidden, collapsed),
                                                .showAppMemory = showAppMemory,
                                                .showNetworkVolumes = showNetworkVolumes});
        // QTEST compares with the column of that name in the current row, which is why "working"
        // and "nowPlaying" need no QFETCH.
        QTEST(working(work), "working");
        QTEST(work.nowPlaying, "nowPlaying");
    }
};

QTEST_APPLESS_MAIN(TestModuleWork)
#include "tst_modulework.moc"

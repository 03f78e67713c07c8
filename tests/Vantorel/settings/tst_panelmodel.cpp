/*
 * Checks PanelModel without a window: how it reads and writes its settings, when it starts and
 * stops the modules' readers, and which signals it sends. Before a test function or data row runs,
 * init() makes an empty temporary folder that holds both the settings file and the autostart
 * entry. A test may fill the settings file with store(), builds a model with makeModel(), changes
 * it, and then compares the model's properties with what stored() reads back from disk. In place
 * of the real system readers the model gets small fakes, which report through m_log and
 * m_appSamples, so a test can tell whether a reader was started, stopped or left alone.
 */
#include "AutostartEntry.h"
#include "DefaultsFile.h"
#include "DesktopPlatform.h"
#include "EventLoopClock.h"
#include "FakeAdapter.h"
#include "PanelModel.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>

// A reader that only records how the sampler drove it.
struct ReaderLog {
    // The (system, network) flags of the begin() calls, oldest first. {true, true}, {false, true}
    // means that a reader for both halves was followed by one for network alone.
    QList<QPair<bool, bool>> begins;
    int stops = 0;
};

// The model's side owns these sources and may destroy one at any time, so what they record goes
// into a log owned by the test and outlives them.
class RecordingSource : public StatsSource {
public:
    explicit RecordingSource(ReaderLog& log)
        : m_log(log) {}
    // Returns a future that is already finished, so a begin is in the log as soon as the call
    // returns and there is no real work to wait for.
    QFuture<void> begin(bool system, bool network) override {
        m_log.begins.append({system, network});
        return QtFuture::makeReadyFuture();
    }
    // An empty optional stands for no figures. Values shown in the system section therefore come
    // from the test itself, as in stopSamplingStopsTheLoop().
    QFuture<std::optional<PreparedStats>> prepared() override {
        return QtFuture::makeReadyFuture(std::optional<PreparedStats>());
    }
    QFuture<void> stop() override {
        ++m_log.stops;
        return QtFuture::makeReadyFuture();
    }

private:
    ReaderLog& m_log;
};

// An apps-by-memory reader that counts its samples and finds one application.
class CountingApps : public AppMemorySource {
public:
    // The counter belongs to the test and is atomic, so the test can read it even while a sample
    // is taken on another thread.
    explicit CountingApps(std::atomic<int>& samples)
        : m_samples(samples) {}
    // Ignores its argument and returns the same single row each time. The row's amount is 1 << 20
    // = 1,048,576, which is 1/1024 of what physicalMemory() reports.
    QList<AppMemoryRow> sample(int) override {
        ++m_samples;
        const QString files = QStringLiteral("/usr/share/applications/org.gnome.Nautilus.desktop");
        return {AppMemoryRow{AppMemoryEntry{files, "Files", files, 1 << 20}, QString()}};
    }
    std::optional<quint64> physicalMemory() override { return quint64(1) << 30; }

private:
    std::atomic<int>& m_samples;
};

// Qt Test runs the private slots as tests, with init() and cleanup() around each function and each
// data row. A slot whose name ends in _data fills the table for the slot of the same name without
// the ending, so the two must be renamed together.
class PanelModelTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void freshDefaults();
    void storedValues_data();
    void storedValues();
    void damagedKeysCostOnlyThemselves();
    void assignmentsWrite_data();
    void assignmentsWrite();
    void equalAssignmentStillWritesAndSignals();
    void updateChecksSignalOnlyOnChange();
    void modulesWriteAllThreeKeys();
    void collapsingStopsItsHalf();
    void storageVisibilityLeavesSamplerAlone();
    void stopSamplingStopsTheLoop();
    void nowPlayingFollowsTheModuleList();
    void appMemoryWhileShown_data();
    void appMemoryWhileShown();
    void appMemoryFollowsChanges();
    void weatherFollowsSampling();
    void loginItemRegisters();
    void failingLoginItemTurnsBack();
    void refreshFollowsTheLoginItem();
    void requestsReachTheDelegate();

private:
    std::unique_ptr<PanelModel> makeModel();
    void store(const QJsonObject& values);
    QJsonObject stored() const;
    // Usable between init() and cleanup(); outside of them m_dir is null.
    QString folder() const { return m_dir->path(); }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<DefaultsFile> m_defaults;
    EventLoopClock m_clock;
    // Sources keep a reference to this object, so init() clears it in place by assignment.
    ReaderLog m_log;
    // Names no existing program, so by default there is no adapter to run. makeModel() reads the
    // path, so a test that needs a working adapter has to assign it before building the model.
    QString m_adapter = QStringLiteral("/nonexistent/vantorel-nowplaying-adapter");
    std::atomic<int> m_appSamples = 0;
};

// Serves both as the domain's name and as the base of the file name: the settings are in
// studio.hushwell.vantorel.json inside the test's folder.
static const QString domain = QStringLiteral("studio.hushwell.vantorel");

// Gives each run an empty folder and zeroed counters, so the counts in a test start from its own
// first call.
void PanelModelTest::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // Code that looks up the configuration folder through the environment lands in the temporary
    // folder too, and not in the settings of the user running the tests.
    qputenv("XDG_CONFIG_HOME", m_dir->path().toLocal8Bit());
    m_log = {};
    m_appSamples = 0;
}

// Also runs after a failed test. The defaults go first, while their folder still exists;
// destroying the QTemporaryDir then deletes the folder with all its files.
void PanelModelTest::cleanup() {
    m_defaults.reset();
    m_dir.reset();
}

// Starts from the desktop's own sources and replaces those for statistics, now playing, app memory
// and weather; whatever else moduleSources() fills in stays as it is. Values a test wants to find
// in the settings file have to be stored before this call, and the DefaultsFile is kept in the
// fixture because the model is built on it and outlives this function.
std::unique_ptr<PanelModel> PanelModelTest::makeModel() {
    m_defaults = std::make_unique<DefaultsFile>(domain, folder());
    ModuleSources sources = DesktopPlatform::moduleSources();
    // A factory rather than one object: when sampling is set up anew the model can ask for another
    // reader, and all of them write to the same m_log. That is why begins and stops can be added
    // up over a whole test.
    sources.stats = [this] { return std::make_unique<RecordingSource>(m_log); };
    sources.nowPlayingAdapter = m_adapter;
    sources.appMemory = std::make_unique<CountingApps>(m_appSamples);
    // No location service and no cache: the weather model may run but reaches nothing.
    sources.weather = {};
    // The autostart entry lies in the temporary folder, so switching Open at login leaves the
    // user's session alone. Tests that inspect the entry build an AutostartEntry from the same
    // folder and program path; the two must stay equal.
    return std::make_unique<PanelModel>(
        *m_defaults,
        std::make_unique<AutostartEntry>(folder() + "/autostart", "/opt/vantorel/vantorel"),
        std::move(sources), m_clock);
}

// Replaces the whole file, since WriteOnly truncates, and closes it on return, so the contents are
// on disk before a model is built. A failed QVERIFY here leaves just this helper; the calling test
// is marked as failed but goes on.
void PanelModelTest::store(const QJsonObject& values) {
    QFile file(folder() + "/" + domain + ".json");
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QJsonDocument(values).toJson());
}

// Reads through a new DefaultsFile instead of m_defaults, so a value found here has really reached
// the file and isn't just held in memory by the object the model writes to.
QJsonObject PanelModelTest::stored() const {
    return DefaultsFile(domain, folder()).persistentDomain(domain);
}

// The folder has no settings file yet, so each value checked is the one used for a missing key.
// Missing doesn't mean off: the menu bar item, Always on Top and the update checks start switched
// on.
void PanelModelTest::freshDefaults() {
    auto model = makeModel();
    QVERIFY(model->showMenuBar());
    QVERIFY(model->alwaysOnTop());
    QCOMPARE(model->panelGlass(), PanelGlass::desk);
    QCOMPARE(model->barColors(), BarColorSet::brownSand);
    QVERIFY(!model->showPerCore());
    QVERIFY(!model->showAppMemory());
    QVERIFY(!model->showNetworkVolumes());
    QVERIFY(!model->pinned());
    QVERIFY(!model->openAtLogin());
    QVERIFY(!model->loginItemNote());
    QVERIFY(model->automaticUpdateChecks());
    QVERIFY(!model->sampling());
    QCOMPARE(model->layout(), PanelLayout::vertical);
    QCOMPARE(model->modules(), ModulePreferences());
    QCOMPARE(model->moduleOrder(),
             (QStringList{"nowPlaying", "weather", "system", "network", "storage"}));
    QCOMPARE(model->shortcut(), BarShortcut::standard());
    // Reading writes nothing.
    QVERIFY(!QFile::exists(folder() + "/" + domain + ".json"));
}

// The key in the file and the model's property are separate columns because some differ:
// barColorSet is read as barColors and keepsOpen as pinned. The rows with a wrong type use values
// that a lenient conversion would turn into the opposite of the default. For example, 0 for
// showMenuBar must give true, and "yes" for keepsOpen must give false.
void PanelModelTest::storedValues_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QJsonValue>("value");
    QTest::addColumn<QString>("property");
    QTest::addColumn<QVariant>("expected");
    QTest::newRow("menu bar off") << "showMenuBar" << QJsonValue(false) << "showMenuBar"
                                  << QVariant(false);
    QTest::newRow("menu bar string")
        << "showMenuBar" << QJsonValue("false") << "showMenuBar" << QVariant(true);
    QTest::newRow("menu bar number")
        << "showMenuBar" << QJsonValue(0) << "showMenuBar" << QVariant(true);
    QTest::newRow("on top number")
        << "alwaysOnTop" << QJsonValue(0) << "alwaysOnTop" << QVariant(true);
    QTest::newRow("on top off") << "alwaysOnTop" << QJsonValue(false) << "alwaysOnTop"
                                << QVariant(false);
    QTest::newRow("frost") << "panelGlass" << QJsonValue("frost") << "panelGlass"
                           << QVariant("frost");
    // Names are matched with their case: "Frost" isn't "frost", so the default applies.
    QTest::newRow("Frost") << "panelGlass" << QJsonValue("Frost") << "panelGlass"
                           << QVariant("desk");
    QTest::newRow("glass number") << "panelGlass" << QJsonValue(1) << "panelGlass"
                                  << QVariant("desk");
    QTest::newRow("navy") << "barColorSet" << QJsonValue("navyCream") << "barColors"
                          << QVariant("navyCream");
    QTest::newRow("unknown palette")
        << "barColorSet" << QJsonValue("NavyCream") << "barColors" << QVariant("brownSand");
    QTest::newRow("palette array") << "barColorSet" << QJsonValue(QJsonArray{"navyCream"})
                                   << "barColors" << QVariant("brownSand");
    QTest::newRow("per core") << "showPerCore" << QJsonValue(true) << "showPerCore"
                              << QVariant(true);
    QTest::newRow("per core string")
        << "showPerCore" << QJsonValue("true") << "showPerCore" << QVariant(false);
    QTest::newRow("app memory number")
        << "showAppMemory" << QJsonValue(1) << "showAppMemory" << QVariant(false);
    QTest::newRow("network volumes")
        << "showNetworkVolumes" << QJsonValue(true) << "showNetworkVolumes" << QVariant(true);
    QTest::newRow("pinned") << "keepsOpen" << QJsonValue(true) << "pinned" << QVariant(true);
    QTest::newRow("pinned string")
        << "keepsOpen" << QJsonValue("yes") << "pinned" << QVariant(false);
    // A lone string isn't taken as a list of one module; the whole default order is used.
    QTest::newRow("order string") << "moduleOrder" << QJsonValue("system") << "moduleOrder"
                                  << QVariant(QStringList{"nowPlaying", "weather", "system",
                                                          "network", "storage"});
    // A partial order is completed. The stored storage stays ahead of system; nowPlaying and
    // weather, which are missing, go to the front, and network goes right behind system, which it
    // also follows in the default order.
    QTest::newRow("order") << "moduleOrder" << QJsonValue(QJsonArray{"storage", "system"})
                           << "moduleOrder"
                           << QVariant(QStringList{"nowPlaying", "weather", "storage", "system",
                                                   "network"});
    QTest::newRow("weather style")
        << "weatherStyle" << QJsonValue("glance") << "weatherStyle" << QVariant("glance");
    // "compact" is a valid name for the now playing style, but not for this key, so the weather
    // default is used.
    QTest::newRow("unknown weather style")
        << "weatherStyle" << QJsonValue("compact") << "weatherStyle" << QVariant("hoursAndDays");
    // One entry that isn't a string spoils the list as a whole: the result is empty, not
    // {"network"}.
    QTest::newRow("collapsed") << "collapsedModules" << QJsonValue(QJsonArray{"network", 3})
                               << "collapsedModules" << QVariant(QStringList{});
    QTest::newRow("turntable") << "nowPlayingStyle" << QJsonValue("turntable") << "nowPlayingStyle"
                               << QVariant("turntable");
    QTest::newRow("Turntable") << "nowPlayingStyle" << QJsonValue("Turntable") << "nowPlayingStyle"
                               << QVariant("compact");
    QTest::newRow("style number") << "nowPlayingStyle" << QJsonValue(3) << "nowPlayingStyle"
                                  << QVariant("compact");
}

// Puts a single key into the file and reads the setting through Qt's property system, where the
// enum settings appear as their names. That lets one table of strings, lists and booleans cover
// settings of different types.
void PanelModelTest::storedValues() {
    QFETCH(QString, key);
    QFETCH(QJsonValue, value);
    QFETCH(QString, property);
    QFETCH(QVariant, expected);
    store({{key, value}});
    auto model = makeModel();
    QCOMPARE(model->property(qPrintable(property)), expected);
}

// One file with damaged and sound keys side by side: each damaged key reads as its default, the
// sound ones keep their values, and writing one setting leaves every other key as it was.
void PanelModelTest::damagedKeysCostOnlyThemselves() {
    // The sound values differ from their defaults, so falling back for the whole file because of
    // one bad key would show. panelWidth isn't checked through the model; it is here to survive
    // the write at the end.
    const QJsonObject file{{"showMenuBar", "no"},
                           {"alwaysOnTop", false},
                           {"panelGlass", 1},
                           {"barColorSet", "navyCream"},
                           {"showNetworkVolumes", QJsonArray{true}},
                           {"showPerCore", true},
                           {"moduleOrder", "storage"},
                           {"hiddenModules", QJsonArray{"weather"}},
                           {"keepsOpen", "yes"},
                           {"weatherStyle", "glance"},
                           {"nowPlayingStyle", 2},
                           {"hotKeyCode", "9"},
                           {"panelWidth", 320}};
    store(file);
    auto model = makeModel();
    QVERIFY(model->showMenuBar());
    QVERIFY(!model->alwaysOnTop());
    QCOMPARE(model->panelGlass(), PanelGlass::desk);
    QCOMPARE(model->barColors(), BarColorSet::navyCream);
    QVERIFY(!model->showNetworkVolumes());
    QVERIFY(model->showPerCore());
    // The order is damaged while hiddenModules next to it is sound: the keys that describe the
    // modules are judged one by one, so weather stays hidden in the default order.
    QCOMPARE(model->moduleOrder(),
             (QStringList{"nowPlaying", "weather", "system", "network", "storage"}));
    QCOMPARE(model->hiddenModules(), QStringList{"weather"});
    QVERIFY(!model->pinned());
    QCOMPARE(model->weatherStyle(), WeatherStyle::glance);
    QCOMPARE(model->nowPlayingStyle(), NowPlayingStyle::compact);
    QCOMPARE(model->shortcut(), BarShortcut::standard());
    model->setShowMenuBar(false);
    // Comparing the complete object shows that the damaged values are kept as well: panelGlass is
    // still 1 in the file and hasn't been replaced by the default the model shows for it.
    QJsonObject expected = file;
    expected["showMenuBar"] = false;
    QCOMPARE(stored(), expected);
}

// Each value differs from its default, so a setter that did nothing would fail the test. A null in
// the last column says that the model must not write the key.
void PanelModelTest::assignmentsWrite_data() {
    QTest::addColumn<QString>("property");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QJsonValue>("written");
    QTest::newRow("glass") << "panelGlass" << QVariant("frost") << "panelGlass"
                           << QJsonValue("frost");
    QTest::newRow("now playing style")
        << "nowPlayingStyle" << QVariant("oneLine") << "nowPlayingStyle" << QJsonValue("oneLine");
    QTest::newRow("palette") << "barColors" << QVariant("lavenderOat") << "barColorSet"
                             << QJsonValue("lavenderOat");
    QTest::newRow("weather style")
        << "weatherStyle" << QVariant("nowAndHours") << "weatherStyle" << QJsonValue("nowAndHours");
    QTest::newRow("per core") << "showPerCore" << QVariant(true) << "showPerCore"
                              << QJsonValue(true);
    QTest::newRow("app memory") << "showAppMemory" << QVariant(true) << "showAppMemory"
                                << QJsonValue(true);
    QTest::newRow("network volumes")
        << "showNetworkVolumes" << QVariant(true) << "showNetworkVolumes" << QJsonValue(true);
    QTest::newRow("on top") << "alwaysOnTop" << QVariant(false) << "alwaysOnTop"
                            << QJsonValue(false);
    // The delegate writes the pin; the model only mirrors it.
    QTest::newRow("pinned") << "pinned" << QVariant(true) << "keepsOpen" << QJsonValue();
}

void PanelModelTest::assignmentsWrite() {
    QFETCH(QString, property);
    QFETCH(QVariant, value);
    QFETCH(QString, key);
    QFETCH(QJsonValue, written);
    auto model = makeModel();
    // setProperty() returns false for a name that isn't a declared property, so a misspelt row
    // fails here instead of silently creating a dynamic property.
    QVERIFY(model->setProperty(qPrintable(property), value));
    QCOMPARE(model->property(qPrintable(property)), value);
    // QJsonObject gives Undefined for a missing key, and that isn't equal to Null. The table's
    // null therefore has to be turned into Undefined before the comparison.
    QCOMPARE(stored().value(key), written.isNull() ? QJsonValue(QJsonValue::Undefined) : written);
    // A new model reads back what was written.
    if (!written.isNull())
        QCOMPARE(makeModel()->property(qPrintable(property)), value);
}

// Tells two kinds of signal apart: the Assigned ones come with each assignment, showMenuBarChanged
// with a new value. The menu bar item starts on, so assigning true and then false gives two
// assigned signals and one change.
void PanelModelTest::equalAssignmentStillWritesAndSignals() {
    auto model = makeModel();
    QSignalSpy menuBarCalls(model.get(), &PanelModel::showMenuBarAssigned);
    QSignalSpy onTopCalls(model.get(), &PanelModel::alwaysOnTopAssigned);
    QSignalSpy notified(model.get(), &PanelModel::showMenuBarChanged);
    model->setShowMenuBar(true);
    QCOMPARE(menuBarCalls.size(), 1);
    // The value equals the default, yet the key is now in the file, where before it was missing.
    QCOMPARE(stored().value("showMenuBar"), QJsonValue(true));
    QCOMPARE(notified.size(), 0);
    model->setAlwaysOnTop(true);
    QCOMPARE(onTopCalls.size(), 1);
    QCOMPARE(stored().value("alwaysOnTop"), QJsonValue(true));
    model->setShowMenuBar(false);
    QCOMPARE(menuBarCalls.size(), 2);
    QCOMPARE(notified.size(), 1);
    QCOMPARE(stored().value("showMenuBar"), QJsonValue(false));
}

// Unlike the Assigned signals, this one needs a real change. The checks start switched on, so true
// sends nothing, the first false sends one signal carrying the new value, and the second false
// adds none.
void PanelModelTest::updateChecksSignalOnlyOnChange() {
    auto model = makeModel();
    QSignalSpy calls(model.get(), &PanelModel::automaticUpdateChecksSwitched);
    model->setAutomaticUpdateChecks(true);
    QCOMPARE(calls.size(), 0);
    model->setAutomaticUpdateChecks(false);
    model->setAutomaticUpdateChecks(false);
    QCOMPARE(calls.size(), 1);
    QCOMPARE(calls.constFirst(), QVariantList{false});
}

// Neither change touches the order, yet moduleOrder is in the file afterwards along with the
// hidden and collapsed lists, so the file describes the modules completely.
void PanelModelTest::modulesWriteAllThreeKeys() {
    auto model = makeModel();
    QSignalSpy listing(model.get(), &PanelModel::listingChanged);
    model->setHidden("weather", true);
    model->setCollapsed("network", true);
    const QJsonObject values = stored();
    QCOMPARE(values.value("moduleOrder").toArray(),
             (QJsonArray{"nowPlaying", "weather", "system", "network", "storage"}));
    QCOMPARE(values.value("hiddenModules").toArray(), QJsonArray{"weather"});
    QCOMPARE(values.value("collapsedModules").toArray(), QJsonArray{"network"});
    // Hiding weather changed the listed sections; collapsing network did not.
    QCOMPARE(listing.size(), 1);
    // A collapsed module stays listed, as network does here. nowPlaying is left out in this state
    // as well, although it isn't hidden.
    QCOMPARE(model->listedModules(), (QStringList{"system", "network", "storage"}));
    QCOMPARE(makeModel()->modules(), model->modules());
}

// Starts the sampler directly and follows the flags it passes to its readers. A change in what is
// shown replaces the running reader by one with new flags: both halves, then network alone, then
// nothing, then system alone, and nothing again once system is hidden.
void PanelModelTest::collapsingStopsItsHalf() {
    auto model = makeModel();
    model->stats().start();
    QCOMPARE(m_log.begins, (QList<QPair<bool, bool>>{{true, true}}));
    model->setCollapsed("system", true);
    QCOMPARE(m_log.begins, (QList<QPair<bool, bool>>{{true, true}, {false, true}}));
    model->setCollapsed("network", true);
    // Nothing left to sample: no new reader.
    QCOMPARE(m_log.begins.size(), 2);
    model->setCollapsed("system", false);
    QCOMPARE(m_log.begins.constLast(), (QPair<bool, bool>{true, false}));
    // Hiding counts like collapsing.
    model->setHidden("system", true);
    QCOMPARE(m_log.begins.size(), 3);
    // Three readers were begun and all three must have been stopped, so none runs on beside its
    // successor. Stops may arrive through the event loop, so the check waits for them.
    QTRY_COMPARE(m_log.stops, 3);
}

// Storage, network volumes and the app list aren't part of the system and network statistics.
// Changing them must leave the running reader in place instead of restarting it.
void PanelModelTest::storageVisibilityLeavesSamplerAlone() {
    auto model = makeModel();
    model->stats().start();
    QCOMPARE(m_log.begins.size(), 1);
    model->setHidden("storage", true);
    model->setCollapsed("storage", true);
    model->setShowNetworkVolumes(true);
    model->setShowAppMemory(true);
    QCOMPARE(m_log.begins.size(), 1);
    QCOMPARE(m_log.stops, 0);
}

void PanelModelTest::stopSamplingStopsTheLoop() {
    auto model = makeModel();
    model->stats().start();
    model->setSampling(true);
    // Set by hand because RecordingSource delivers no figures; it stands for a reading that was on
    // display when the panel closed.
    model->systemStats()->cpu.assign("12%");
    model->stopSampling();
    QVERIFY(!model->sampling());
    QTRY_COMPARE(m_log.stops, 1);
    // Stopping as the panel closes keeps what is shown.
    QCOMPARE(model->systemStats()->cpu.value(), QString("12%"));
    // Module changes while hidden start nothing.
    model->setCollapsed("system", true);
    QCOMPARE(m_log.begins.size(), 1);
}

void PanelModelTest::nowPlayingFollowsTheModuleList() {
    FakeAdapters adapters;
    // Has to come before makeModel(), which passes the path on to the model.
    m_adapter = adapters.fed();
    auto model = makeModel();
    NowPlayingModel* nowPlaying = model->nowPlaying();
    QVERIFY(!nowPlaying->service());
    model->setSampling(true);
    // The tests set the sampling flag first and then let configureSampling() apply it. The
    // collapsing and hiding further down take effect without another call.
    model->configureSampling();
    QVERIFY(nowPlaying->service());
    // The adapter runs as a process of its own, so the test waits until its feed is open before
    // writing a line, and then until the track has come through to the model.
    QTRY_VERIFY(adapters.openFeed());
    QVERIFY(adapters.feed(FakeAdapters::line("Song", true)));
    QTRY_VERIFY(nowPlaying->hasTrack());

    // Collapsed: the updates stop, the heading keeps its track.
    model->setCollapsed("nowPlaying", true);
    QVERIFY(!nowPlaying->service());
    QVERIFY(nowPlaying->hasTrack());
    // The service is gone as soon as the setter returns, but its process needs a moment to end, so
    // this check waits. Without it a leftover process would go unnoticed.
    QTRY_VERIFY(childProcesses().isEmpty());
    model->setCollapsed("nowPlaying", false);
    QVERIFY(nowPlaying->service());
    // Hidden: the track is forgotten.
    model->setHidden("nowPlaying", true);
    QVERIFY(!nowPlaying->service());
    QVERIFY(!nowPlaying->hasTrack());
    model->setHidden("nowPlaying", false);
    QVERIFY(nowPlaying->service());
    // Closing the panel ends it too.
    model->stopSampling();
    QVERIFY(!nowPlaying->service());
    QTRY_VERIFY(childProcesses().isEmpty());
}

// The list samples only while the panel is open, the list is on and System is shown expanded;
// otherwise no process is read.
void PanelModelTest::appMemoryWhileShown_data() {
    QTest::addColumn<bool>("sampling");
    QTest::addColumn<QJsonObject>("settings");
    QTest::addColumn<bool>("expected");
    // The other settings are copies of this one. Each row that expects false breaks a single
    // condition, so a failing row points to the condition that was ignored.
    const QJsonObject listOn{{"showAppMemory", true}};
    QJsonObject hidden = listOn;
    hidden["hiddenModules"] = QJsonArray{"system"};
    QJsonObject collapsed = listOn;
    collapsed["collapsedModules"] = QJsonArray{"system"};
    QJsonObject othersCollapsed = listOn;
    othersCollapsed["collapsedModules"] = QJsonArray{"network", "storage"};
    QTest::newRow("open, list on") << true << listOn << true;
    QTest::newRow("open, other modules collapsed") << true << othersCollapsed << true;
    QTest::newRow("panel hidden") << false << listOn << false;
    QTest::newRow("list off") << true << QJsonObject() << false;
    QTest::newRow("System hidden") << true << hidden << false;
    QTest::newRow("System collapsed") << true << collapsed << false;
}

void PanelModelTest::appMemoryWhileShown() {
    QFETCH(bool, sampling);
    QFETCH(QJsonObject, settings);
    QFETCH(bool, expected);
    store(settings);
    auto model = makeModel();
    model->setSampling(sampling);
    model->configureSampling();
    QCOMPARE(model->appMemory()->active(), expected);
    if (expected) {
        QTRY_VERIFY(model->appMemory()->loaded());
        // Loading takes one sample; a higher count would mean that the start triggered the reader
        // more than once.
        QCOMPARE(m_appSamples.load(), 1);
    } else {
        QCOMPARE(m_appSamples.load(), 0);
    }
}

// Runs through the same conditions on one live model, where each change must take effect at once
// and without a call to configureSampling().
void PanelModelTest::appMemoryFollowsChanges() {
    store({{"showAppMemory", true}});
    auto model = makeModel();
    AppMemoryModel* apps = model->appMemory();
    model->setSampling(true);
    model->configureSampling();
    QTRY_VERIFY(apps->loaded());

    model->setCollapsed("system", true);
    QVERIFY(!apps->active());
    // Collapsing empties the list straight away, so reopening the section doesn't start with old
    // rows.
    QCOMPARE(apps->listing(), AppMemoryListing());
    model->setCollapsed("system", false);
    QVERIFY(apps->active());
    model->setShowAppMemory(false);
    QVERIFY(!apps->active());
    model->setShowAppMemory(true);
    QVERIFY(apps->active());
    QTRY_VERIFY(apps->loaded());

    model->stopSampling();
    QVERIFY(!apps->active());
    // Closing the panel discards the app list, in contrast to the statistics, which keep their
    // last values.
    QVERIFY(!apps->loaded());
    // Settings changed while closed start nothing.
    const int samples = m_appSamples;
    model->setShowAppMemory(true);
    model->setCollapsed("network", true);
    QVERIFY(!apps->active());
    QCOMPARE(m_appSamples.load(), samples);
}

// Weather works only while sampling with the module shown and expanded.
void PanelModelTest::weatherFollowsSampling() {
    auto model = makeModel();
    // Applying the configuration isn't enough while the sampling flag is off; the same call
    // activates the weather once the flag is set.
    model->configureSampling();
    QVERIFY(!model->weather()->active());
    model->setSampling(true);
    model->configureSampling();
    QVERIFY(model->weather()->active());
    model->setCollapsed("weather", true);
    QVERIFY(!model->weather()->active());
    model->setCollapsed("weather", false);
    QVERIFY(model->weather()->active());
    model->setHidden("weather", true);
    QVERIFY(!model->weather()->active());
    model->setHidden("weather", false);
    QVERIFY(model->weather()->active());
    model->stopSampling();
    QVERIFY(!model->weather()->active());
}

void PanelModelTest::loginItemRegisters() {
    auto model = makeModel();
    // A second view of the same entry, made from the same folder and program path. It checks what
    // the model did on disk independently of the model's own state.
    const AutostartEntry item(folder() + "/autostart", "/opt/vantorel/vantorel");
    model->setOpenAtLogin(true);
    QCOMPARE(item.status(), LoginItem::Status::enabled);
    QVERIFY(model->openAtLogin());
    QVERIFY(!model->loginItemNote());
    QVERIFY(makeModel()->openAtLogin());
    model->setOpenAtLogin(false);
    QCOMPARE(item.status(), LoginItem::Status::notRegistered);
    // Switching off deletes the entry's file instead of leaving a disabled one behind.
    QVERIFY(!QFile::exists(item.filePath()));
}

void PanelModelTest::failingLoginItemTurnsBack() {
    // A file where the autostart folder belongs makes registering fail.
    QFile blocker(folder() + "/autostart");
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    auto model = makeModel();
    QSignalSpy switched(model.get(), &PanelModel::openAtLoginChanged);
    model->setOpenAtLogin(true);
    QVERIFY(!model->openAtLogin());
    QVERIFY(model->loginItemNote());
    QVERIFY2(model->loginItemNote()->startsWith("Couldn't change Open at login: "),
             qPrintable(*model->loginItemNote()));
    // The note must go on after the fixed beginning, so the user also gets a reason.
    QVERIFY(model->loginItemNote()->size() > QString("Couldn't change Open at login: ").size());
    // The property changes twice: to on as asked, then back to off when registering fails. A
    // switch bound to it follows both and ends up where it started.
    QCOMPARE(switched.size(), 2);
}

void PanelModelTest::refreshFollowsTheLoginItem() {
    auto model = makeModel();
    const AutostartEntry item(folder() + "/autostart", "/opt/vantorel/vantorel");
    // registerItem() returns something that tests as false when it succeeds, so the negation here
    // checks for success. The entry is written past the model, which takes it up in
    // refreshLoginItem().
    QVERIFY(!item.registerItem());
    model->refreshLoginItem();
    QVERIFY(model->openAtLogin());
    // An entry for another program, or a hidden one, does not count.
    const AutostartEntry other(folder() + "/autostart", "/usr/bin/other");
    // Registered in the same folder for another program, this takes the place of the first entry,
    // so the model must now report off.
    QVERIFY(!other.registerItem());
    model->refreshLoginItem();
    QVERIFY(!model->openAtLogin());
    // A refresh only reads: the other program's entry is still there.
    QCOMPARE(other.status(), LoginItem::Status::enabled);
}

void PanelModelTest::requestsReachTheDelegate() {
    auto model = makeModel();
    // Unconnected requests do nothing.
    model->pinPressed();
    // Both calls come before the spies exist, so they aren't in the counts below.
    model->resizeCornerDragged(3, 4, true);
    QSignalSpy pin(model.get(), &PanelModel::pinRequested);
    QSignalSpy settings(model.get(), &PanelModel::settingsRequested);
    QSignalSpy resize(model.get(), &PanelModel::resizeRequested);
    QSignalSpy height(model.get(), &PanelModel::resizeHeightRequested);
    QSignalSpy corner(model.get(), &PanelModel::resizeCornerRequested);
    QSignalSpy reset(model.get(), &PanelModel::heightResetRequested);
    // The order here fixes the positions in emitted(): pin, settings, width, height, corner,
    // reset.
    const QList<QSignalSpy*> spies{&pin, &settings, &resize, &height, &corner, &reset};
    // Each request reaches its own signal only, in the order the views made them.
    const auto emitted = [&] {
        // The counts add up over the test and aren't cleared. Each step must raise one position by
        // one, so a request that also reached a second signal, or repeated an earlier one, would
        // show.
        QList<int> counts;
        for (const QSignalSpy* spy : spies)
            counts.append(spy->size());
        return counts;
    };
    model->pinPressed();
    QCOMPARE(emitted(), (QList<int>{1, 0, 0, 0, 0, 0}));
    model->settingsPressed();
    QCOMPARE(emitted(), (QList<int>{1, 1, 0, 0, 0, 0}));
    model->resizeDragged(5, false);
    QCOMPARE(emitted(), (QList<int>{1, 1, 1, 0, 0, 0}));
    QCOMPARE(resize.constFirst(), (QVariantList{5.0, false}));
    model->resizeHeightDragged(-7, true);
    QCOMPARE(emitted(), (QList<int>{1, 1, 1, 1, 0, 0}));
    QCOMPARE(height.constFirst(), (QVariantList{-7.0, true}));
    model->resizeCornerDragged(3, 4, true);
    QCOMPARE(emitted(), (QList<int>{1, 1, 1, 1, 1, 0}));
    // The two distances arrive as one QSizeF, while the width and height requests carry a single
    // number each.
    QCOMPARE(corner.constFirst(), (QVariantList{QSizeF(3, 4), true}));
    model->resetHeightRequested();
    QCOMPARE(emitted(), (QList<int>{1, 1, 1, 1, 1, 1}));
}

// Runs with a core application and no display. Its event loop is needed for the QTRY checks, and
// the moc file is included below because the class with Q_OBJECT is declared in this source file.
QTEST_GUILESS_MAIN(PanelModelTest)
#include "tst_panelmodel.moc"

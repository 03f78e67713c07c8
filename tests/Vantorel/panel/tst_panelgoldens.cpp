/*
 * Draws the complete panel over fixed readings and compares each picture with the golden image
 * named after its data row. initTestCase() settles clock, appearance, fonts and server replies for
 * the whole run, and init() gives each row its own settings folder and media adapters. panel()
 * then builds the model, feeds it one track, moves the manual clock until everythingArrived()
 * holds and hands the view to render(). cleanup() takes the model down before the adapters,
 * settings and folder it was built on. main() prepares fonts, icons, renderer and locale, because
 * some of that has to happen before the application object or the first window exists.
 */
#include "GoldenImages.h"
#include "QuietStorage.h"
#include "ViewTesting.h"

#include "AutostartEntry.h"
#include "DefaultsFile.h"
#include "FakeAdapter.h"
#include "Fixtures.h"
#include "ManualClock.h"
#include "OpenMeteo.h"
#include "PanelModel.h"
#include "RecordTurn.h"
#include "WeatherServer.h"

#include <QBuffer>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QJsonObject>
#include <QLinearGradient>
#include <QPainter>
#include <QQuickRenderControl>
#include <QQuickRenderTarget>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>

// The QML module is linked statically. This import pulls its plugin in and registers it, and
// without it the engine could not find PanelView.
Q_IMPORT_QML_PLUGIN(VantorelPlugin)

using namespace ViewTesting;

namespace {

// Every reading of the System and Network modules, each text its own, so a view that shows one
// cell in another's place draws another picture.
PreparedStats readings() {
    PreparedStats stats;
    stats.cpu = QStringLiteral("23%");
    stats.user = QStringLiteral("User 15%");
    stats.system = QStringLiteral("System 8%");
    stats.gpu = QStringLiteral("41%");
    stats.memory = QStringLiteral("9.6 / 16 GB");
    stats.app = QStringLiteral("App 6.1 GB");
    stats.wired = QStringLiteral("Wired 2.2 GB");
    stats.compressed = QStringLiteral("Compressed 1.3 GB");
    stats.pressure = MemoryPressure::warning;
    stats.swap = QStringLiteral("Swap 0.5 GB");
    // The shares agree with the texts: 15% and 8% make the 23% above, and the memory shares are
    // 6.1, 2.2 and 1.3 of 16 GB, rounded.
    stats.cpuBar = {0.15, 0.08};
    stats.gpuBar = {0.41};
    stats.memoryBar = {0.38, 0.14, 0.08};
    stats.cores.groups = {{QStringLiteral("Performance"), {0, 1, 2, 3}},
                          {QStringLiteral("Efficiency"), {4, 5, 6, 7}}};
    for (int processor = 0; processor < 8; ++processor) {
        // Gives eight different loads, 11, 48, 85, 22, 59, 96, 33 and 70, so two cores drawn in
        // each other's place change the picture.
        const int percent = (processor * 37 + 11) % 100;
        stats.cores.values.append(percent / 100.0);
        stats.cores.labels.append(QStringLiteral("%1%").arg(percent));
    }
    stats.up = QStringLiteral("1.2 MB/s");
    stats.down = QStringLiteral("18.4 MB/s");
    stats.networkBar = {0.1, 0.6};
    stats.kind = QStringLiteral("Ethernet");
    stats.ipv4 = QStringLiteral("192.0.2.17");
    stats.ipv6 = QStringLiteral("2001:db8::17");
    return stats;
}

StoragePresentation volumes() {
    StoragePresentation storage;
    // The last number is the used share: with 1.2 of 4 TB free, 2.8 / 4 = 0.7.
    storage.volumes = {{"root", "Debian GNU/Linux", "60 GB free of 250 GB", 0.75},
                       {"/srv/photos", "Photos", "1.2 TB free of 4 TB", 0.7}};
    storage.read = QStringLiteral("5.1 MB/s");
    storage.write = QStringLiteral("320 KB/s");
    storage.bar = {0.5, 0.25};
    storage.backup = QStringLiteral("Backing up · 60%");
    storage.destination = QStringLiteral("borgmatic");
    // About 0.5996, which rounds to the 60% in the backup text. With a power of two below the line
    // the fraction is exact in binary.
    storage.progress = 307 / 512.0;
    storage.bytes = QStringLiteral("7.3 GB of 14.7 GB");
    return storage;
}

// A reader that answers every tick with the same readings.
class FixedStats : public StatsSource {
public:
    // The futures are finished when returned, so the reader itself adds no waiting to a tick.
    QFuture<void> begin(bool, bool) override { return QtFuture::makeReadyFuture(); }
    QFuture<std::optional<PreparedStats>> prepared() override {
        return QtFuture::makeReadyFuture(std::optional<PreparedStats>(readings()));
    }
    QFuture<void> stop() override { return QtFuture::makeReadyFuture(); }
};

// 64 bits wide on purpose: 16384 * MiB is 2^34, more than a 32-bit integer holds.
constexpr quint64 MiB = quint64(1) << 20;

class FixedApps : public AppMemorySource {
public:
    // The argument is ignored: the same three rows come back, largest first, with 1536, 900 and
    // 256 MiB.
    QList<AppMemoryRow> sample(int) override {
        const auto app = [](const QString& name, quint64 bytes) {
            // The desktop file's path serves as both the first and the third value of the entry.
            // The web pages row below has no such file and passes std::nullopt instead.
            const QString path = QStringLiteral("/usr/share/applications/%1.desktop").arg(name);
            return AppMemoryRow{AppMemoryEntry{path, name, path, bytes}, QString()};
        };
        return {
            app(QStringLiteral("Files"), 1536 * MiB),
            AppMemoryRow{AppMemoryEntry{AppMemoryRanking::webPagesID,
                                        AppMemoryRanking::webPagesName, std::nullopt, 900 * MiB},
                         QString()},
            app(QStringLiteral("Terminal"), 256 * MiB)};
    }
    // 16 GiB, in step with the "16 GB" in the memory reading.
    std::optional<quint64> physicalMemory() override { return 16384 * MiB; }
};

// A cover drawn the same every time: a diagonal blend of two colours.
QByteArray cover() {
    QImage image(96, 96, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient blend(0, 0, 96, 96);
    blend.setColorAt(0, QColor(200, 80, 40));
    blend.setColorAt(1, QColor(40, 90, 160));
    painter.fillRect(image.rect(), blend);
    // Painting has to be finished before the image is read for saving.
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // PNG is lossless, so the decoded cover has exactly the colours painted here.
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

// The whole panel, every module shown, drawn over fixed readings at a fixed time with fixed fonts,
// and compared with the reviewed pictures.
class PanelGoldensTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void panel_data();
    void panel();

private:
    void makeModel();
    bool everythingArrived() const;
    QImage render(QQuickItem& view, const QSize& size);

    // Members are destroyed in reverse order, so the clock, engine and server outlive a model that
    // is still there at the end.
    ManualClock m_clock;
    QQmlEngine m_engine;
    WeatherServer m_server;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<DefaultsFile> m_defaults;
    std::unique_ptr<FakeAdapters> m_adapters;
    std::unique_ptr<PanelModel> m_model;
};

void PanelGoldensTest::initTestCase() {
    fixAppearance();
    // Meters and the record take their time from the test's clock, so how far they have moved does
    // not depend on the speed of the machine.
    MeterItem::setClock(m_clock);
    RecordTurn::setClock(m_clock);
    // 2024-01-02 10:07 UTC, when the recorded forecast was fetched.
    m_clock.wallOffset = 1704190020;
    // One server stands in for two services, told apart by path: /reverse gets the place name, any
    // other path the forecast. init() points both service settings here.
    m_server.respond = [](const WeatherServer::Request& request) {
        return WeatherServer::Response{200, fixture(request.url.path() == u"/reverse"
                                                        ? "weather/nominatim-reverse.json"
                                                        : "weather/openmeteo-forecast.json")};
    };
    // addApplicationFont() returns -1 on failure. Stopping here is clearer than a picture drawn
    // with a substitute font.
    for (const QString& font : GoldenImages::fontFiles)
        QVERIFY2(QFontDatabase::addApplicationFont(GoldenImages::fontFolder + "/" + font) >= 0,
                 qPrintable(font));
    QGuiApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
    // render() makes its image one pixel per unit of size, so a scaled screen would not fit the
    // stored pictures.
    QCOMPARE(qApp->devicePixelRatio(), 1.0);
}

void PanelGoldensTest::init() {
    // Every row starts at the same moment; the last row's model left nothing waiting.
    QCOMPARE(m_clock.pending(), 0);
    m_clock.now = 0;
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_defaults = std::make_unique<DefaultsFile>("studio.hushwell.vantorel", m_dir->path());
    // Both lookups go to the local server, so the pictures depend on neither the network nor
    // today's weather.
    m_defaults->setValue(OpenMeteo::serviceKey, m_server.base().toString());
    m_defaults->setValue(Nominatim::geocoderKey, m_server.base().toString());
    // These coordinates lie in Amsterdam, the locality everythingArrived() waits for.
    m_defaults->setValue("weatherLocation",
                         QJsonObject{{"name", ""}, {"latitude", 52.3676}, {"longitude", 4.9041}});
    m_adapters = std::make_unique<FakeAdapters>();
    QVERIFY(!m_adapters->fed().isEmpty());
}

// Runs against the order of construction: the model was given a reference to the settings, and the
// adapters' processes must have ended before their folder goes. The model is null if the row
// stopped before makeModel().
void PanelGoldensTest::cleanup() {
    if (m_model)
        m_model->stopSampling();
    m_model.reset();
    m_adapters.reset();
    // Polls, since a child process takes a moment to exit after its owner is gone.
    QTRY_VERIFY(childProcesses().isEmpty());
    m_defaults.reset();
    m_dir.reset();
}

void PanelGoldensTest::makeModel() {
    ModuleSources sources;
    // The stats source is handed over as a factory, while storage and app memory are finished
    // objects that move into the model.
    sources.stats = [] { return std::make_unique<FixedStats>(); };
    sources.storage = std::make_unique<FixedStorage>(volumes());
    sources.appMemory = std::make_unique<FixedApps>();
    // The adapter that panel() later writes to through openFeed() and feed().
    sources.nowPlayingAdapter = m_adapters->path("fed");
    // Answers alike for any identifier, so the applications installed on the machine do not show
    // in the picture.
    sources.applicationNames = [](const QString&) { return QStringLiteral("Media Player"); };
    m_model = std::make_unique<PanelModel>(
        *m_defaults, std::make_unique<AutostartEntry>(m_dir->filePath("autostart"), "/bin/true"),
        std::move(sources), m_clock);
}

bool PanelGoldensTest::everythingArrived() const {
    // One cell stands for each set of readings, CPU for the system and IPv6 for the network. The
    // forecast and the locality come from separate requests, so both are asked for. The snapshot
    // is tested first, and && stops at the first part that has not arrived.
    return m_model->systemStats()->cpu.value() == readings().cpu &&
           m_model->networkStats()->ipv6.value() == readings().ipv6 &&
           m_model->storageStats()->displayed() == volumes() && m_model->appMemory()->loaded() &&
           m_model->weather()->snapshot() && m_model->weather()->locality() == u"Amsterdam" &&
           m_model->nowPlaying()->track()->hasArtwork();
}

// Drawn straight into an image with the software scene graph, as the program renders the panel
// without a display. The software renderer repaints only what changed, so frames drawn over the
// first show whether every layout pass had run: the picture is taken once they stop changing.
QImage PanelGoldensTest::render(QQuickItem& view, const QSize& size) {
    // The control drives the window by hand: it is never shown, and a frame is drawn only when the
    // loop below asks for one.
    QQuickRenderControl control;
    QQuickWindow window(&control);
    window.setColor(Qt::transparent);
    window.resize(size);
    view.setParentItem(window.contentItem());
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    window.setRenderTarget(QQuickRenderTarget::fromPaintDevice(&image));
    QImage previous;
    // Takes two frames at least: the first turns the transparent image into a picture, and a
    // second that changes nothing ends the loop. After five frames it gives up.
    for (int frame = 0; frame < 5 && image != previous; ++frame) {
        // A deep copy, so the frame drawn next into the image leaves this one as it was.
        previous = image.copy();
        control.polishItems();
        control.beginFrame();
        control.sync();
        control.render();
        control.endFrame();
        // Lets work queued by the frame run, so its effect shows in the next one.
        QCoreApplication::processEvents();
    }
    // The caller owns the view, so it has to leave the window before the window is destroyed on
    // return.
    view.setParentItem(nullptr);
    // A null image tells panel() that the last frame still changed something.
    return image == previous ? image : QImage();
}

// The row names are also the names of the golden images, so renaming a row asks for another
// picture. The first four rows cross both layouts with both appearances in one pair of styles; the
// last four bring in the other styles.
void PanelGoldensTest::panel_data() {
    QTest::addColumn<QString>("layout");
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QString>("nowPlayingStyle");
    QTest::addColumn<QString>("weatherStyle");
    QTest::addColumn<QSize>("size");
    QTest::newRow("panel-vertical-light") << "vertical" << false << "compact"
                                          << "hoursAndDays" << QSize(300, 1560);
    QTest::newRow("panel-vertical-dark") << "vertical" << true << "compact"
                                         << "hoursAndDays" << QSize(300, 1560);
    QTest::newRow("panel-horizontal-light") << "horizontal" << false << "compact"
                                            << "hoursAndDays" << QSize(1400, 560);
    QTest::newRow("panel-horizontal-dark") << "horizontal" << true << "compact"
                                           << "hoursAndDays" << QSize(1400, 560);
    QTest::newRow("styles-vertical-light") << "vertical" << false << "artworkFirst"
                                           << "nowAndHours" << QSize(300, 1560);
    QTest::newRow("styles-vertical-dark") << "vertical" << true << "turntable"
                                          << "glance" << QSize(300, 1560);
    QTest::newRow("styles-horizontal-light") << "horizontal" << false << "oneLine"
                                             << "glance" << QSize(1400, 560);
    QTest::newRow("styles-horizontal-dark") << "horizontal" << true << "turntable"
                                            << "nowAndHours" << QSize(1400, 560);
}

void PanelGoldensTest::panel() {
    QFETCH(QString, layout);
    QFETCH(bool, dark);
    QFETCH(QString, nowPlayingStyle);
    QFETCH(QString, weatherStyle);
    QFETCH(QSize, size);
    // Set before the model and view are made, so both start out in the row's appearance.
    fixAppearance(AppearanceSettings{.dark = dark});
    makeModel();
    // Dereferenced unchecked: the layout texts in panel_data() must be raw values that
    // PanelLayouts knows.
    m_model->setLayout(*PanelLayouts::fromRawValue(layout));
    m_model->setNowPlayingStyleId(nowPlayingStyle);
    m_model->setWeatherStyleId(weatherStyle);
    m_model->setShowPerCore(true);
    m_model->setShowAppMemory(true);
    m_model->setModulesMounted(true);
    m_model->setContentVisible(true);
    m_model->stats().start();
    m_model->setSampling(true);
    m_model->configureSampling();
    // The adapter runs as a process of its own, and the track can be written only once it has
    // opened the feed.
    QTRY_VERIFY(m_adapters->openFeed());
    // Paused ten seconds into the track, so its place stands still while the clock moves.
    QVERIFY(m_adapters->feed(
        FakeAdapters::line(QStringLiteral("Harbour Lights"), false,
                           {{"artist", "The Quiet Tides"},
                            {"album", "Low Water"},
                            {"bundleIdentifier", "mpv"},
                            {"durationMicros", 214e6},
                            {"elapsedTimeMicros", 10e6},
                            {"timestampEpochMicros", m_clock.wallTime() * 1e6},
                            {"artworkData", QString::fromLatin1(cover().toBase64())}})));
    // The clock moves by publication windows until every module has its readings.
    QTRY_VERIFY_WITH_TIMEOUT(
        (m_clock.advance(FramePublication::windowMilliseconds), everythingArrived()), 10000);
    // The wait above moves the clock on each try, so a slow machine may go far ahead. Past 20
    // seconds the row fails here, with the cause named, not as a puzzling difference between
    // pictures.
    QVERIFY2(m_clock.now < 20'000, "the paused track would leave the panel");

    auto view = create(m_engine, "PanelView { composited: false }",
                       {{"model", QVariant::fromValue<QObject*>(m_model.get())},
                        {"width", size.width()},
                        {"height", size.height()}});
    QVERIFY(view);
    const QImage image = render(*view, size);
    QVERIFY2(!image.isNull(), "the panel never settled");
    // An empty text means the pictures match; otherwise it says what went wrong and becomes the
    // failure message.
    const QString failure =
        GoldenImages::compare(image, QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
}

// Written out in place of QTEST_MAIN because the surroundings must be fixed before the application
// object reads them.
int main(int argc, char* argv[]) {
    // Declared before the application, so the prepared folder is still there while the application
    // shuts down.
    QTemporaryDir surroundings;
    if (!GoldenImages::fixSurroundings(surroundings))
        qFatal("could not prepare the fonts and icons");
    QGuiApplication application(argc, argv);
    // Qt Quick takes the graphics API only before the first window is made.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    // Keeps formatted numbers, days and times the same under any system locale.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    PanelGoldensTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_panelgoldens.moc"

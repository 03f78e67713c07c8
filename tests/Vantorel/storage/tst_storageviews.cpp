/*
 * Drives storage presentations into live QML views and checks what the items then show: texts,
 * visibility, meter widths, colours, positions and accessible names. Before a test function runs,
 * a fresh StorageStats is built on a clock and publication shared by the whole class. Most tests
 * hand it to a StorageModule item in a shown window, call apply() and look items up by name.
 * Checks on layout poll, since positions settle only when the event loop runs. The last test goes
 * through PanelModel and its own stats instead.
 */
#include "ViewTesting.h"

#include "AutostartEntry.h"
#include "DefaultsFile.h"
#include "DesktopPlatform.h"
#include "EventLoopClock.h"
#include "PanelModel.h"
#include "QuietStorage.h"
#include "StorageLive.h"

#include <QPointer>
#include <QQmlProperty>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>

// A statically linked QML plugin has to be referenced somewhere, or the linker may drop it and the
// engine cannot find its types.
Q_IMPORT_QML_PLUGIN(VantorelPlugin)

using namespace ViewTesting;

namespace {

// The order matters: volume meters and the write bar are expected in the first colour, the read
// bar in the second.
const QVariantList palette{"red", "green", "blue"};

// An attached name such as "Accessible.name" resolves through the imports of the item's own QML
// context, so that context has to be passed along.
QVariant attached(QQuickItem* item, const char* name) {
    return QQmlProperty(item, QString::fromLatin1(name), qmlContext(item)).read();
}

// isVisible() takes the ancestors into account, so a line inside a hidden block counts as not
// shown. An item that was never created gives the same answer.
bool shown(QQuickItem* root, const QString& name) {
    QQuickItem* found = item(root, name);
    return found && found->isVisible();
}

// The placeholder makes a comparison fail with a readable value where a null item would crash the
// test.
QString text(QQuickItem* root, const QString& name) {
    QQuickItem* found = item(root, name);
    return found ? found->property("text").toString() : QStringLiteral("<missing>");
}

} // namespace

class StorageViewsTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls initTestCase() once, and init() and cleanup() around each test function and
    // each data row. backupBlock_data() supplies the rows for backupBlock().
    void initTestCase();
    void init();
    void cleanup();
    void backupBlock_data();
    void backupBlock();
    void progressMeter();
    void volumeRows();
    void measurementsRefreshTheRowsOfTheSameVolumes();
    void longNameMovesCapacityDown();
    void ratesBeforeTheFirstSample();
    void shownInThePanel();

private:
    std::unique_ptr<QQuickItem> module(double width);

    QQmlEngine m_engine;
    EventLoopClock m_clock;
    // Takes the clock by reference and so must be declared after it. The callback ignores the
    // updates: the tests look at the views, not at what is published.
    FramePublication m_publication{m_clock, [](const QList<FramePublication::Update>&) {}};
    // Holds a pointer to the publication and uses the clock, so it must be destroyed before both.
    // cleanup() does that after a test, and the declaration order would do it too.
    std::unique_ptr<StorageStats> m_stats;
    QQuickWindow m_window;
};

// Without a fixed default locale, text formatted through QLocale would follow the settings of the
// machine. It is set before the first view is created.
void StorageViewsTest::initTestCase() {
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    fixAppearance();
}

void StorageViewsTest::init() {
    m_stats = std::make_unique<StorageStats>(&m_publication, std::make_unique<QuietStorage>(),
                                             nullptr, m_clock);
}

// Runs after a failed test too. The views are locals of the test functions, so they are already
// gone when the stats they point to are deleted.
void StorageViewsTest::cleanup() {
    m_stats.reset();
}

// The view gets a bare pointer to the current stats, so callers must drop it before cleanup(). The
// result can be null, which callers check with QVERIFY.
std::unique_ptr<QQuickItem> StorageViewsTest::module(double width) {
    auto view = create(m_engine, "StorageModule {}",
                       {{"stats", QVariant::fromValue<QObject*>(m_stats.get())},
                        {"colors", palette},
                        {"width", width}});
    // setParentItem() sets only the visual parent. The returned unique_ptr stays the owner, and
    // deleting the item takes it out of the window again.
    if (view) {
        // Positioners lay out when the window polishes.
        view->setParentItem(m_window.contentItem());
        m_window.show();
    }
    return view;
}

// Names in the "visible" column must follow the order in which backupBlock() probes them, because
// the lists are compared element by element. The last name also picks the line used for the height
// check.
void StorageViewsTest::backupBlock_data() {
    QTest::addColumn<QString>("backup");
    QTest::addColumn<QString>("destination");
    QTest::addColumn<QString>("bytes");
    QTest::addColumn<std::optional<double>>("progress");
    QTest::addColumn<QStringList>("visible");
    QTest::newRow("no backup tool set up: no block at all")
        << ""
        << ""
        << "" << std::optional<double>() << QStringList{};
    QTest::newRow("idle") << "Last backup 2 h ago"
                          << "Déjà Dup · Local folder"
                          << "" << std::optional<double>()
                          << QStringList{"backupLabel", "backupStatus", "backupDestination"};
    // A status without a destination: the block stays, and only the destination line drops out.
    QTest::newRow("last backup unknown")
        << "Idle"
        << ""
        << "" << std::optional<double>() << QStringList{"backupLabel", "backupStatus"};
    QTest::newRow("running") << "Backing up · 60%"
                             << "borgmatic"
                             << "7.3 GB of 14.7 GB" << std::optional<double>(0.6)
                             << QStringList{"backupLabel", "backupStatus", "backupProgress",
                                            "backupBytes", "backupDestination"};
}

void StorageViewsTest::backupBlock() {
    QFETCH(QString, backup);
    QFETCH(QString, destination);
    QFETCH(QString, bytes);
    QFETCH(std::optional<double>, progress);
    QFETCH(QStringList, visible);
    StoragePresentation presentation;
    presentation.backup = backup;
    presentation.destination = destination;
    presentation.bytes = bytes;
    presentation.progress = progress;
    // Applied before the view exists, so this covers the initial state of the bindings. Other
    // tests apply to a view that is already there.
    m_stats->apply(presentation);
    auto view = module(260);
    QVERIFY(view);
    QStringList found;
    for (const char* name :
         {"backupLabel", "backupStatus", "backupProgress", "backupBytes", "backupDestination"}) {
        if (shown(view.get(), name))
            found.append(name);
    }
    QCOMPARE(found, visible);
    QQuickItem* block = item(view.get(), "backupBlock");
    QCOMPARE(shown(view.get(), "backupBlock"), !visible.isEmpty());
    // With nothing visible the block may be absent altogether, so the pointer must not be used
    // past this point.
    if (visible.isEmpty())
        return;
    QCOMPARE(text(view.get(), "backupLabel"), "Backup");
    QCOMPARE(text(view.get(), "backupStatus"), backup);
    if (!destination.isEmpty())
        QCOMPARE(text(view.get(), "backupDestination"), destination);
    if (!bytes.isEmpty())
        QCOMPARE(text(view.get(), "backupBytes"), bytes);

    // Hidden lines take no room: the block ends right after its last shown line.
    QQuickItem* last =
        item(view.get(), visible.last() == "backupStatus" ? "backupLabel" : visible.last());
    // y() is relative to the parent item. A text nested one level down is swapped for its parent,
    // so that y() is measured in the block's coordinates; deeper nesting would need more steps up.
    if (last->parentItem() != block)
        last = last->parentItem();
    QTRY_COMPARE(block->implicitHeight(), last->y() + last->height());
}

// Binds a lone meter straight to the progress object inside the stats, with no module or window
// around it. Its visibility is then its own flag, and assign() is enough to change it.
void StorageViewsTest::progressMeter() {
    auto meter = create(m_engine, "BackupProgress { width: 512; color: 'red' }",
                        {{"value", QVariant::fromValue<QObject*>(&m_stats->progress)}});
    QVERIFY(meter);
    QVERIFY(!meter->isVisible());
    QVERIFY(attached(meter.get(), "Accessible.ignored").toBool());
    // The core hands over the progress already stepped: 0.6 becomes 307 of 512 steps.
    m_stats->progress.assign(307 / 512.0);
    QVERIFY(meter->isVisible());
    // At a width of 512 one step is one pixel, so 307 / 512 gives a segment of exactly 307.
    QCOMPARE(segmentWidths(meter.get()), QList<double>{307});
    QCOMPARE(attached(meter.get(), "Accessible.name").toString(), "Backup progress");
    // 307 / 512 is about 0.5996, which is announced rounded as 60%.
    QCOMPARE(attached(meter.get(), "Accessible.description").toString(), "60%");
    QVERIFY(!attached(meter.get(), "Accessible.ignored").toBool());
    m_stats->progress.assign(std::nullopt);
    QVERIFY(!meter->isVisible());
}

void StorageViewsTest::volumeRows() {
    auto view = module(300);
    QVERIFY(view);
    QCOMPARE(items(view.get(), "volumeRow").size(), 0);
    StoragePresentation presentation;
    presentation.volumes = {{"root", "Debian GNU/Linux", "60 GB free of 250 GB", 0.75},
                            {"/srv/nas", "nas", "Unavailable", 0}};
    m_stats->apply(presentation);
    // The rows are looked up right after apply() without running the event loop, so the view has
    // to create them synchronously.
    const QList<QQuickItem*> rows = items(view.get(), "volumeRow");
    QCOMPARE(rows.size(), 2);
    QCOMPARE(text(rows[0], "volumeName"), "Debian GNU/Linux");
    QCOMPARE(text(rows[0], "volumeCapacity"), "60 GB free of 250 GB");
    QQuickItem* meter = item(rows[0], "volumeMeter");
    QCOMPARE(meter->height(), 12.0);
    // The fraction is applied to the full row width: 0.75 of 300 is 225.
    QCOMPARE(segmentWidths(meter), QList<double>{225});
    QCOMPARE(segmentColor(meter), QColor("red"));
    QCOMPARE(attached(meter, "Accessible.name").toString(),
             "Debian GNU/Linux, 60 GB free of 250 GB");
    // A fraction of zero still yields one segment of width 0, not an empty list.
    QCOMPARE(segmentWidths(item(rows[1], "volumeMeter")), QList<double>{0});
    QTRY_COMPARE(rows[1]->y(), rows[0]->height() + 14);

    m_stats->apply(StoragePresentation());
    QCOMPARE(items(view.get(), "volumeRow").size(), 0);
}

void StorageViewsTest::measurementsRefreshTheRowsOfTheSameVolumes() {
    auto view = module(300);
    QVERIFY(view);
    StoragePresentation presentation;
    presentation.volumes = {{"root", "Debian GNU/Linux", "60 GB free of 250 GB", 0.75},
                            {"/srv/nas", "nas", "Unavailable", 0}};
    m_stats->apply(presentation);
    const QList<QQuickItem*> before = items(view.get(), "volumeRow");
    QCOMPARE(before.size(), 2);
    // A QPointer turns null when its item is destroyed. Comparing addresses alone could be fooled
    // by a new row allocated where an old one was.
    const QList<QPointer<QQuickItem>> kept{before[0], before[1]};

    // The first value of each entry and the order stay the same while the displayed name changes,
    // so the rows must be kept and only their contents updated.
    presentation.volumes = {{"root", "Debian", "50 GB free of 250 GB", 0.8},
                            {"/srv/nas", "nas", "1 TB free of 4 TB", 0.75}};
    m_stats->apply(presentation);
    // Lets posted events run first, so that a rebuild put off to the event loop would be noticed
    // by the checks below.
    QCoreApplication::processEvents();
    QVERIFY(kept[0] && kept[1]);
    QCOMPARE(items(view.get(), "volumeRow"), before);
    QCOMPARE(text(before[0], "volumeName"), "Debian");
    QCOMPARE(text(before[0], "volumeCapacity"), "50 GB free of 250 GB");
    // 0.8 of the 300 wide row is 240.
    QCOMPARE(segmentWidths(item(before[0], "volumeMeter")), QList<double>{240});
    QCOMPARE(attached(item(before[0], "volumeMeter"), "Accessible.name").toString(),
             "Debian, 50 GB free of 250 GB");
    QCOMPARE(text(before[1], "volumeCapacity"), "1 TB free of 4 TB");
    QCOMPARE(segmentWidths(item(before[1], "volumeMeter")), QList<double>{225});

    // Another order is other rows: a row never shows another volume's meter moving in.
    presentation.volumes = {{"/srv/nas", "nas", "1 TB free of 4 TB", 0.75},
                            {"root", "Debian", "50 GB free of 250 GB", 0.8}};
    m_stats->apply(presentation);
    // Polled because the old rows may be destroyed only once control returns to the event loop.
    QTRY_VERIFY(!kept[0] && !kept[1]);
    const QList<QQuickItem*> rows = items(view.get(), "volumeRow");
    QCOMPARE(rows.size(), 2);
    QCOMPARE(text(rows[0], "volumeName"), "nas");
    QCOMPARE(text(rows[1], "volumeName"), "Debian");

    presentation.volumes = {{"root", "Debian", "50 GB free of 250 GB", 0.8}};
    m_stats->apply(presentation);
    QTRY_COMPARE(items(view.get(), "volumeRow").size(), 1);
    QCOMPARE(text(view.get(), "volumeName"), "Debian");
}

void StorageViewsTest::longNameMovesCapacityDown() {
    StoragePresentation presentation;
    presentation.volumes = {
        {"data", "Archive of every family photo since 2004", "1,500 GB free of 2,000 GB", 0.25}};
    m_stats->apply(presentation);
    // Both views read the one presentation applied above, so only the width differs between the
    // two passes.
    for (const double width : {600.0, 150.0}) {
        auto view = module(width);
        QVERIFY(view);
        QQuickItem* name = item(view.get(), "volumeName");
        QQuickItem* capacity = item(view.get(), "volumeCapacity");
        // implicitWidth() is the natural width of the text, whatever room it was given. The 4 is
        // the smallest gap at which both still count as fitting on one line.
        const bool fits = name->implicitWidth() + 4 + capacity->implicitWidth() <= width;
        // Makes sure each branch below is really taken once. With a font that let the texts fit at
        // 150, the test fails here instead of checking the same layout twice.
        QCOMPARE(fits, width == 600.0);
        if (fits) {
            QCOMPARE(capacity->x() + capacity->width(), width);
            // On a shared line the two texts are matched by baseline, not by top edge.
            QCOMPARE(capacity->y() + capacity->baselineOffset(), name->baselineOffset());
        } else {
            QCOMPARE(capacity->x(), 0.0);
            QCOMPARE(capacity->y(), name->height() + 3);
            QVERIFY(capacity->width() <= width);
        }
    }
}

void StorageViewsTest::ratesBeforeTheFirstSample() {
    auto view = module(260);
    QVERIFY(view);
    QCOMPARE(text(view.get(), "readRate"), "—");
    QCOMPARE(text(view.get(), "writeRate"), "—");
    QCOMPARE(segmentWidths(item(view.get(), "leading")), QList<double>{0});
    QCOMPARE(segmentWidths(item(view.get(), "trailing")), QList<double>{0});

    StoragePresentation presentation;
    presentation.read = "5.1 MB/s";
    presentation.write = "0 KB/s";
    // The first value drives the leading (read) bar and the second the trailing (write) bar, so
    // half and a quarter of their widths are expected below.
    presentation.bar = {0.5, 0.25};
    m_stats->apply(presentation);
    QCOMPARE(text(view.get(), "readRate"), "5.1 MB/s");
    QCOMPARE(text(view.get(), "writeRate"), "0 KB/s");
    // Read grows leftwards in the second colour, write rightwards in the first.
    QQuickItem* leading = item(view.get(), "leading");
    QQuickItem* trailing = item(view.get(), "trailing");
    QTRY_COMPARE(segmentWidths(leading), QList<double>{leading->width() / 2});
    QTRY_COMPARE(segmentWidths(trailing), QList<double>{trailing->width() / 4});
    QCOMPARE(segmentColor(leading), QColor("green"));
    QCOMPARE(segmentColor(trailing), QColor("red"));
}

void StorageViewsTest::shownInThePanel() {
    QTemporaryDir dir;
    // Set before the model is built, so that configuration looked up through this variable lands
    // in the temporary directory. It stays set for the rest of the process.
    qputenv("XDG_CONFIG_HOME", dir.path().toLocal8Bit());
    DefaultsFile defaults("studio.hushwell.vantorel", dir.path());
    // Declared before the panel, which keeps a bare pointer to it, so the panel is destroyed
    // first.
    PanelModel model(defaults,
                     std::make_unique<AutostartEntry>(dir.filePath("autostart"), "/bin/true"),
                     DesktopPlatform::moduleSources(), m_clock);
    model.setModulesMounted(true);
    model.setContentVisible(true);
    StoragePresentation presentation;
    presentation.volumes = {{"root", "Debian GNU/Linux", "60 GB free of 250 GB", 0.75}};
    // The model has its own stats object; the fixture's m_stats plays no part here.
    model.storageStats()->apply(presentation);
    auto panel = create(
        m_engine, "PanelView {}",
        {{"model", QVariant::fromValue<QObject*>(&model)}, {"width", 280}, {"height", 1200}});
    QVERIFY(panel);
    QQuickItem* section = item(panel.get(), "section-storage");
    QVERIFY(section);
    QCOMPARE(text(section, "volumeName"), "Debian GNU/Linux");
    QVERIFY(item(section, "readRate"));
    // Collapsing must remove the content, not merely hide it: the lookup itself has to come back
    // empty, while the section item remains.
    model.setCollapsed("storage", true);
    QVERIFY(!item(section, "volumeName"));
}

// The macro creates the application object before the test object, which the QQuickWindow member
// depends on.
QTEST_MAIN(StorageViewsTest)
#include "tst_storageviews.moc"

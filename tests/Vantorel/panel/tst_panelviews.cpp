/*
 * Checks the panel's QML views by building them, finding their items by object name and comparing
 * properties, places and colours. init() makes a new settings folder and a model for each data
 * row, and panel() loads the whole PanelView over that model. Tests of a single component skip the
 * model's readings: they create the component over stats objects on the stack and assign values to
 * those. Where mouse events, positioners or pixels matter, the item is put into a real window
 * first. Stats objects are declared before the view that shows them, so they outlive it.
 */
#include "ViewTesting.h"

#include "AutostartEntry.h"
#include "DefaultsFile.h"
#include "DesktopPlatform.h"
#include "EventLoopClock.h"
#include "PanelModel.h"
#include "QuietStats.h"
#include "StripColumns.h"

#include <QBitmap>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>

// Registers the statically linked QML plugin; without it create() would find none of the panel's
// types.
Q_IMPORT_QML_PLUGIN(VantorelPlugin)

using namespace ViewTesting;

class PanelViewsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void columnArithmetic_data();
    void columnArithmetic();
    void stripColumns_data();
    void stripColumns();
    void chooseModules_data();
    void chooseModules();
    void collapsingFromTheHeading();
    void pressureGauge_data();
    void pressureGauge();
    void cellsShowInTheirPlaces_data();
    void cellsShowInTheirPlaces();
    void ipv6Line();
    void ipv6CanBeSelected();
    void secondaryLabelsAreDimmed_data();
    void secondaryLabelsAreDimmed();
    void liveDigitsHaveOneWidth();
    void coreColumns_data();
    void coreColumns();
    void memoryLegendStacks();
    void appMemoryListFollowsTheSetting();
    void pinButton();
    void scrollBar_data();
    void scrollBar();
    void modulesOutOfSightAreNotDrawn_data();
    void modulesOutOfSightAreNotDrawn();
    void toolTip();
    void symbolsTakeTheirColour();
    void resizeStrips_data();
    void resizeStrips();
    void resizeDragEnds_data();
    void resizeDragEnds();

private:
    std::unique_ptr<QQuickItem> panel(const QSizeF& size);

    // One engine serves the whole run, while the folder, settings and model below are replaced for
    // each data row.
    QQmlEngine m_engine;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<DefaultsFile> m_defaults;
    // Declared before the model, which is given this clock, so it is destroyed after it.
    EventLoopClock m_clock;
    std::unique_ptr<PanelModel> m_model;
};

void PanelViewsTest::initTestCase() {
    fixAppearance();
}

void PanelViewsTest::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // Set before the platform's sources are made, so whatever looks for the user's configuration
    // finds the row's empty folder.
    qputenv("XDG_CONFIG_HOME", m_dir->path().toLocal8Bit());
    m_defaults = std::make_unique<DefaultsFile>("studio.hushwell.vantorel", m_dir->path());
    // Takes the desktop's own sources and replaces just the stats reader, so the real machine's
    // load does not reach the views.
    ModuleSources sources = DesktopPlatform::moduleSources();
    sources.stats = [] { return std::make_unique<QuietStats>(); };
    m_model = std::make_unique<PanelModel>(
        *m_defaults, std::make_unique<AutostartEntry>(m_dir->filePath("autostart"), "/bin/true"),
        std::move(sources), m_clock);
    // Modules are mounted and visible from the start, as in an open panel; the tests look for
    // items inside them.
    m_model->setModulesMounted(true);
    m_model->setContentVisible(true);
}

void PanelViewsTest::cleanup() {
    // The model goes first, since it was given a reference to the settings, and the settings go
    // before the folder that holds them.
    m_model.reset();
    m_defaults.reset();
    m_dir.reset();
}

// Builds the whole panel at a given size, outside any window. Bindings are up to date at once, but
// nothing that waits for a window's polish has run. The caller owns the view and lets it go before
// cleanup() destroys the model.
std::unique_ptr<QQuickItem> PanelViewsTest::panel(const QSizeF& size) {
    auto view = create(m_engine, "PanelView {}",
                       {{"model", QVariant::fromValue<QObject*>(m_model.get())},
                        {"width", size.width()},
                        {"height", size.height()}});
    return view;
}

// The expected figures follow one scheme. 28 of the width is margin, gaps between modules take 25,
// a collapsed module takes 170, and the expanded ones share the rest but get no less than 240
// apiece. The strip scrolls when the total exceeds what is available.
void PanelViewsTest::columnArithmetic_data() {
    QTest::addColumn<double>("width");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("collapsed");
    QTest::addColumn<QVariantMap>("expected");
    // Two gaps make 50, and (1172 - 50) / 3 = 374 is above the minimum, so the columns fill the
    // width exactly.
    QTest::newRow("three expanded") << 1200.0 << 3 << 0
                                    << QVariantMap{{"available", 1172.0},
                                                   {"fixed", 50.0},
                                                   {"column", 374.0},
                                                   {"total", 1172.0},
                                                   {"scrolls", false}};
    // An equal share would be (1172 - 100) / 5 = 214.4, so the minimum of 240 applies: 5 * 240 +
    // 100 = 1300, wider than 1172.
    QTest::newRow("five expanded") << 1200.0 << 5 << 0
                                   << QVariantMap{{"available", 1172.0},
                                                  {"fixed", 100.0},
                                                  {"column", 240.0},
                                                  {"total", 1300.0},
                                                  {"scrolls", true}};
    // Four collapsed modules and three gaps: 4 * 170 + 3 * 25 = 755. No expanded module is left to
    // divide by, and the column width is 0.
    QTest::newRow("all collapsed") << 1200.0 << 4 << 4
                                   << QVariantMap{{"available", 1172.0},
                                                  {"fixed", 755.0},
                                                  {"column", 0.0},
                                                  {"total", 755.0},
                                                  {"scrolls", false}};
    // The width is smaller than the margins and there are no modules: the results stop at 0 and do
    // not go negative.
    QTest::newRow("none") << 10.0 << 0 << 0
                          << QVariantMap{{"available", 0.0},
                                         {"fixed", 0.0},
                                         {"column", 0.0},
                                         {"total", 0.0},
                                         {"scrolls", false}};
    // The share of (500.5 - 25) / 2 = 237.75 falls just short of 240, so the total of 505 is
    // slightly more than the 500.5 available and the strip scrolls.
    QTest::newRow("half a point over") << 528.5 << 2 << 0
                                       << QVariantMap{{"available", 500.5},
                                                      {"fixed", 25.0},
                                                      {"column", 240.0},
                                                      {"total", 505.0},
                                                      {"scrolls", true}};
}

void PanelViewsTest::columnArithmetic() {
    QFETCH(double, width);
    QFETCH(int, count);
    QFETCH(int, collapsed);
    QFETCH(QVariantMap, expected);
    StripColumns columns;
    // The maps are compared whole, so a missing or an extra key fails as well as a wrong number.
    QCOMPARE(columns.compute(width, count, collapsed), expected);
}

void PanelViewsTest::stripColumns_data() {
    QTest::addColumn<QStringList>("hidden");
    QTest::addColumn<QStringList>("collapsed");
    QTest::addColumn<QList<double>>("widths");
    QTest::addColumn<bool>("scrolls");
    // Three modules stay, which gives the 374 worked out in columnArithmetic_data().
    QTest::newRow("three expanded") << QStringList{"nowPlaying", "weather"} << QStringList{}
                                    << QList<double>{374, 374, 374} << false;
    // Now playing is collapsed because without a track it would have no column here. It takes 170
    // and the four gaps 100. The others would get (1172 - 270) / 4 = 225.5 and are held at 240,
    // for a total of 1230.
    QTest::newRow("five expanded") << QStringList{} << QStringList{"nowPlaying"}
                                   << QList<double>{170, 240, 240, 240, 240} << true;
    // Four times 170 and three gaps make 755, which fits into 1172 without scrolling.
    QTest::newRow("all collapsed")
        << QStringList{"nowPlaying"} << QStringList{"weather", "system", "network", "storage"}
        << QList<double>{170, 170, 170, 170} << false;
}

// Checks that the view uses the widths StripColumns works out: the same 1200 points, now read from
// the columns in the strip.
void PanelViewsTest::stripColumns() {
    QFETCH(QStringList, hidden);
    QFETCH(QStringList, collapsed);
    QFETCH(QList<double>, widths);
    QFETCH(bool, scrolls);
    for (const QString& kind : hidden)
        m_model->setHidden(kind, true);
    for (const QString& kind : collapsed)
        m_model->setCollapsed(kind, true);
    m_model->setLayout(PanelLayout::horizontal);
    auto view = panel({1200, 300});
    QVERIFY(view);
    QList<double> shown;
    for (QQuickItem* column : items(view.get(), "stripColumn"))
        shown.append(column->width());
    QCOMPARE(shown, widths);
    // The strip can be dragged only when its columns do not fit.
    QCOMPARE(item(view.get(), "stripScroll")->property("interactive").toBool(), scrolls);
}

// No track is playing in these rows, which decides whether the now playing module has anything to
// show.
void PanelViewsTest::chooseModules_data() {
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QStringList>("hidden");
    QTest::addColumn<QStringList>("collapsed");
    QTest::addColumn<QStringList>("sections");
    QTest::addColumn<bool>("asks");
    const QStringList all{"nowPlaying", "weather", "system", "network", "storage"};
    const QStringList allButNowPlaying{"weather", "system", "network", "storage"};
    // With all modules hidden the panel would be blank, so it shows the prompt in either layout.
    QTest::newRow("vertical, all hidden")
        << "vertical" << all << QStringList{} << QStringList{} << true;
    QTest::newRow("horizontal, all hidden")
        << "horizontal" << all << QStringList{} << QStringList{} << true;
    // The one module left has no track and so no section. The column shows neither a section nor
    // the prompt, while the strip in the next row does ask.
    QTest::newRow("vertical, now playing without track")
        << "vertical" << allButNowPlaying << QStringList{} << QStringList{} << false;
    QTest::newRow("horizontal, now playing without track")
        << "horizontal" << allButNowPlaying << QStringList{} << QStringList{} << true;
    // A collapsed now playing module keeps its heading even without a track, so there is a section
    // and no prompt.
    QTest::newRow("vertical, now playing collapsed")
        << "vertical" << allButNowPlaying << QStringList{"nowPlaying"}
        << QStringList{"section-nowPlaying"} << false;
    QTest::newRow("horizontal, now playing collapsed")
        << "horizontal" << allButNowPlaying << QStringList{"nowPlaying"}
        << QStringList{"section-nowPlaying"} << false;
    // Nothing is hidden, yet now playing is absent from the list because there is no track.
    QTest::newRow("vertical, defaults")
        << "vertical" << QStringList{} << QStringList{}
        << QStringList{"section-weather", "section-system", "section-network", "section-storage"}
        << false;
}

void PanelViewsTest::chooseModules() {
    QFETCH(QString, layout);
    QFETCH(QStringList, hidden);
    QFETCH(QStringList, collapsed);
    QFETCH(QStringList, sections);
    QFETCH(bool, asks);
    for (const QString& kind : hidden)
        m_model->setHidden(kind, true);
    for (const QString& kind : collapsed)
        m_model->setCollapsed(kind, true);
    m_model->setLayout(*PanelLayouts::fromRawValue(layout));
    auto view = panel({layout == "vertical" ? 280.0 : 1200.0, 600});
    QVERIFY(view);
    QStringList shown;
    // A std::function, so the lambda can call itself. It notes an item before its children, so the
    // names come out in tree order, and isVisible() also counts hidden ancestors.
    std::function<void(QQuickItem*)> walk = [&](QQuickItem* root) {
        if (root->objectName().startsWith("section-") && root->isVisible())
            shown.append(root->objectName());
        for (QQuickItem* child : root->childItems())
            walk(child);
    };
    walk(view.get());
    QCOMPARE(shown, sections);
    const QList<QQuickItem*> texts = visibleItems(view.get(), "chooseModules");
    QCOMPARE(texts.size(), asks ? 1 : 0);
    // Guards constFirst(), which must not be called on an empty list.
    if (asks)
        QCOMPARE(texts.constFirst()->property("text").toString(),
                 QString("Choose modules in Settings."));
}

void PanelViewsTest::collapsingFromTheHeading() {
    auto view = panel({280, 800});
    QVERIFY(view);
    QQuickItem* system = item(view.get(), "section-system");
    QVERIFY(system);
    QVERIFY(item(system, "cpuSection"));
    // Invoked by name, the way QML reaches the model. The present "expanded" is passed as the new
    // "collapsed", so an expanded section, true here, becomes collapsed.
    QMetaObject::invokeMethod(m_model.get(), "setCollapsed", Q_ARG(QString, "system"),
                              Q_ARG(bool, system->property("expanded").toBool()));
    QCOMPARE(m_model->collapsedModules(), QStringList{"system"});
    // The content is gone from the tree, not merely hidden, while the heading stays so the module
    // can be opened again.
    QVERIFY(!item(system, "cpuSection"));
    QCOMPARE(item(system, "sectionTitle")->property("text").toString(), QString("System"));
}

void PanelViewsTest::pressureGauge_data() {
    QTest::addColumn<int>("pressure");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<double>>("opacities");
    // The opacities run from normal to critical. The capsule of the present state is fully opaque
    // and the others are at 0.22; in the unavailable row none is lit. The enum travels as an int
    // and is cast back in the test.
    QTest::newRow("normal") << int(MemoryPressure::normal) << "Normal"
                            << QList<double>{1, 0.22, 0.22};
    QTest::newRow("warning") << int(MemoryPressure::warning) << "Warning"
                             << QList<double>{0.22, 1, 0.22};
    QTest::newRow("critical") << int(MemoryPressure::critical) << "Critical"
                              << QList<double>{0.22, 0.22, 1};
    QTest::newRow("unavailable") << int(MemoryPressure::unavailable) << "Unavailable"
                                 << QList<double>{0.22, 0.22, 0.22};
}

void PanelViewsTest::pressureGauge() {
    QFETCH(int, pressure);
    QFETCH(QString, text);
    QFETCH(QList<double>, opacities);
    SystemStats stats;
    auto view = create(m_engine, "PressureView { width: 226 }",
                       {{"pressure", QVariant::fromValue<QObject*>(&stats.pressure)},
                        {"swap", QVariant::fromValue<QObject*>(&stats.swap)}});
    QVERIFY(view);
    // Assigned after the view was made, so the text and capsules have to follow the live value and
    // not just its first state.
    stats.pressure.assign(MemoryPressure(pressure));
    QCOMPARE(item(view.get(), "pressureState")->property("text").toString(), text);
    QList<double> shown;
    QList<double> widths;
    for (QQuickItem* capsule : items(view.get(), "pressureCapsule")) {
        shown.append(capsule->opacity());
        widths.append(capsule->width());
    }
    QCOMPARE(shown, opacities);
    // The widths do not depend on the state. They add up to 220 of the 226 given to the view.
    QCOMPARE(widths, (QList<double>{120, 60, 40}));
}

namespace {
// The texts shown below `root`, in tree order: labels, live values and addresses alike.
QStringList shownTexts(QQuickItem* root) {
    QStringList texts;
    // A hidden item hides all that is below it, so the whole branch can be left out.
    if (!root->isVisible())
        return texts;
    // Matched by class name, which also covers QML components derived from these types. TextEdit
    // and TextInput count because an address that can be selected is not a plain Text.
    if (root->inherits("QQuickText") || root->inherits("QQuickTextEdit") ||
        root->inherits("QQuickTextInput"))
        texts.append(root->property("text").toString());
    for (QQuickItem* child : root->childItems())
        texts += shownTexts(child);
    return texts;
}
} // namespace

void PanelViewsTest::cellsShowInTheirPlaces_data() {
    QTest::addColumn<QByteArray>("module");
    QTest::addColumn<QString>("part");
    QTest::addColumn<QStringList>("texts");
    // The texts are listed in tree order, so a right text in a wrong place fails too.
    QTest::newRow("CPU") << QByteArray("SystemModule") << "cpuSection"
                         << QStringList{"CPU", "11%", "User 7%", "System 4%"};
    QTest::newRow("GPU") << QByteArray("SystemModule") << "gpuSection" << QStringList{"GPU", "22%"};
    QTest::newRow("memory") << QByteArray("SystemModule") << "memorySection"
                            << QStringList{"Memory", "3.3 / 16 GB", "App 1.1 GB", "Wired 0.5 GB",
                                           "Compressed 0.2 GB"};
    // "Warning" comes from the enum value and not from an assigned text.
    QTest::newRow("pressure") << QByteArray("SystemModule") << "pressureView"
                              << QStringList{"Pressure", "Warning", "Swap 0.4 GB"};
    // An empty part means the whole module. Both rates come before both captions here because that
    // is their order in the tree.
    QTest::newRow("network") << QByteArray("NetworkModule") << ""
                             << QStringList{"1.2 MB/s", "18.4 MB/s",  "Upload",      "Download",
                                            "Ethernet", "192.0.2.17", "2001:db8::17"};
}

// Every cell holds a text of its own, so a view that shows one cell in another's place, or none,
// shows another list.
void PanelViewsTest::cellsShowInTheirPlaces() {
    QFETCH(QByteArray, module);
    QFETCH(QString, part);
    QFETCH(QStringList, texts);
    SystemStats system;
    system.cpu.assign("11%");
    system.user.assign("User 7%");
    system.system.assign("System 4%");
    system.gpu.assign("22%");
    system.memory.assign("3.3 / 16 GB");
    system.app.assign("App 1.1 GB");
    system.wired.assign("Wired 0.5 GB");
    system.compressed.assign("Compressed 0.2 GB");
    system.pressure.assign(MemoryPressure::warning);
    system.swap.assign("Swap 0.4 GB");
    NetworkStats network;
    network.up.assign("1.2 MB/s");
    network.down.assign("18.4 MB/s");
    network.kind.assign("Ethernet");
    network.ipv4.assign("192.0.2.17");
    network.ipv6.assign("2001:db8::17");
    // The two arms have different types, so one is cast to QObject* and the other converts to
    // match.
    QObject* stats = module == "SystemModule" ? static_cast<QObject*>(&system) : &network;
    // The module name is spliced into the QML source, so one test body serves both modules.
    auto view = create(m_engine, module + " { width: 400; colors: ['red', 'green', 'blue'] }",
                       {{"stats", QVariant::fromValue(stats)}});
    QVERIFY(view);
    QQuickItem* shown = part.isEmpty() ? view.get() : item(view.get(), part);
    QVERIFY(shown);
    QCOMPARE(shownTexts(shown), texts);
}

void PanelViewsTest::ipv6Line() {
    NetworkStats stats;
    auto view = create(m_engine, "NetworkModule { width: 250; colors: ['red', 'green', 'blue'] }",
                       {{"stats", QVariant::fromValue<QObject*>(&stats)}});
    QVERIFY(view);
    // Positioners lay out when the window polishes.
    QQuickWindow window;
    view->setParentItem(window.contentItem());
    window.show();
    QQuickItem* address = item(view.get(), "ipv6");
    QVERIFY(address);
    // No address has been assigned yet, so the line takes no part in the layout.
    QVERIFY(!address->isVisible());
    const double withoutAddress = view->implicitHeight();
    // The module ends with the kind and IPv4 row: no spacing for an empty line.
    QQuickItem* last = item(view.get(), "kind")->parentItem();
    QCOMPARE(withoutAddress, last->y() + last->height());
    // A cell that has received no value shows a dash.
    QCOMPARE(item(view.get(), "upRate")->property("text").toString(), QString("—"));
    stats.ipv6.assign("2001:db8::1");
    // Visibility follows the binding at once. The height changes when the positioner lays out
    // again, so the next check polls.
    QVERIFY(address->isVisible());
    // The line adds its own height and 10 of spacing.
    QTRY_COMPARE(view->implicitHeight(), withoutAddress + 10 + address->height());
    // An empty address hides the line again, and its spacing has to go with it.
    stats.ipv6.assign("");
    QVERIFY(!address->isVisible());
    QTRY_COMPARE(view->implicitHeight(), withoutAddress);
}

void PanelViewsTest::scrollBar_data() {
    QTest::addColumn<bool>("vertical");
    QTest::newRow("vertical") << true;
    QTest::newRow("horizontal") << false;
}

// The bar shows while the content overflows, its handle follows the view and dragging it or
// pressing beside it scrolls.
void PanelViewsTest::scrollBar() {
    QFETCH(bool, vertical);
    // Axis and size go into the QML source as text, so both rows run the same steps on mirrored
    // content.
    const QByteArray axis = vertical ? "true" : "false";
    // A view of 100 x 100 onto content four times as long along the bar.
    const QByteArray size = vertical ? "contentWidth: 100; contentHeight: 400"
                                     : "contentWidth: 400; contentHeight: 100";
    auto view = create(m_engine, "Item { width: 100; height: 100\n"
                                 "  Flickable { id: f; objectName: 'flick'; anchors.fill: parent\n"
                                 "    " +
                                     size +
                                     "\n"
                                     "    PanelScrollBar { parent: f; flickable: f; vertical: " +
                                     axis + " } } }");
    QVERIFY(view);
    QQuickWindow window;
    window.resize(100, 100);
    view->setParentItem(window.contentItem());
    window.show();
    // Mouse events are sent to the window below, so it has to be on screen first.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QQuickItem* flick = item(view.get(), "flick");
    QQuickItem* bar = item(view.get(), "scrollBar");
    QQuickItem* handle = item(view.get(), "scrollHandle");
    QVERIFY(flick && bar && handle);
    const char* offset = vertical ? "contentY" : "contentX";
    // These helpers read positions along the bar, whichever way it lies, so the figures below hold
    // for both rows.
    const auto along = [&](QQuickItem* target) { return vertical ? target->y() : target->x(); };
    const auto span = [&] { return vertical ? handle->height() : handle->width(); };
    // Turns a distance along the bar into a window position, halfway across its thickness.
    const auto point = [&](double position) {
        const QPointF local =
            vertical ? QPointF(bar->width() / 2, position) : QPointF(position, bar->height() / 2);
        return bar->mapToScene(local).toPoint();
    };

    QVERIFY(bar->isVisible());
    // A quarter of the content is in view: the handle is a quarter of the bar, at its start.
    QCOMPARE(span(), 25.0);
    QCOMPARE(along(handle), 0.0);
    // 300 is the furthest offset, 400 of content less 100 in view, so the handle must end where
    // the bar ends.
    flick->setProperty(offset, 300);
    QCOMPARE(along(handle) + span(), 100.0);
    flick->setProperty(offset, 0);

    // Dragging the handle 30 of its 75 free pixels scrolls 30/75 of the content's 300.
    QTest::mousePress(&window, Qt::LeftButton, {}, point(12));
    // The press at 12 lies within the handle, which covers 0 to 25, so this moves the handle by 42
    // - 12 = 30.
    QTest::mouseMove(&window, point(42));
    QTest::mouseRelease(&window, Qt::LeftButton, {}, point(42));
    // 30 / 75 * 300 = 120.
    QCOMPARE(flick->property(offset).toDouble(), 120.0);
    // Pressed beside the handle (now at 30 to 55), its middle goes there: its start to 7.5.
    QTest::mouseClick(&window, Qt::LeftButton, {}, point(20));
    // 20 - 12.5 = 7.5 for the handle's start, and 7.5 / 75 * 300 = 30.
    QCOMPARE(flick->property(offset).toDouble(), 30.0);

    // The content now just fits, which leaves nothing to scroll.
    flick->setProperty(vertical ? "contentHeight" : "contentWidth", 100);
    QVERIFY(!bar->isVisible());
}

// A header button's tip shows below it after the pointer rests on it, inside the window, and
// goes as soon as the pointer leaves.
void PanelViewsTest::modulesOutOfSightAreNotDrawn_data() {
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QString>("kind");
    // Says at which edge the module is placed: true puts its start at the far edge of the view,
    // false its end at the near edge.
    QTest::addColumn<bool>("fromTheEnd");
    // How many points of the module reach into the view. 1 and 0 are the two sides of the limit
    // between drawn and not drawn.
    QTest::addColumn<int>("overlap");
    for (const QString& layout : {QStringLiteral("vertical"), QStringLiteral("horizontal")}) {
        // Kept in a variable, because the row names below use its characters through constData().
        const QByteArray name = layout.toLatin1();
        QTest::addRow("%s, storage, its first point in view", name.constData())
            << layout << "storage" << true << 1;
        QTest::addRow("%s, storage, just beyond the view", name.constData())
            << layout << "storage" << true << 0;
        QTest::addRow("%s, weather, its last point in view", name.constData())
            << layout << "weather" << false << 1;
        QTest::addRow("%s, weather, just before the view", name.constData())
            << layout << "weather" << false << 0;
        QTest::addRow("%s, system, partly in view", name.constData())
            << layout << "system" << true << 100;
    }
}

// A module scrolled wholly out of the view leaves the scene, one with a point in view is drawn, and
// neither moves anything in the panel.
void PanelViewsTest::modulesOutOfSightAreNotDrawn() {
    QFETCH(QString, layout);
    QFETCH(QString, kind);
    QFETCH(bool, fromTheEnd);
    QFETCH(int, overlap);
    m_model->setLayout(*PanelLayouts::fromRawValue(layout));
    const bool vertical = layout == "vertical";
    // The column runs beyond a short panel, the strip's row beyond a narrow one.
    auto view = panel(vertical ? QSizeF(280, 300) : QSizeF(600, 300));
    QVERIFY(view);
    // Now playing is left out: there is no track, so it has no section.
    const QStringList kinds{"weather", "system", "network", "storage"};
    const QString contentName = vertical ? "moduleColumn" : "stripRow";
    QQuickItem* content = item(view.get(), contentName);
    // Where each module sits in the scrolled content.
    const auto layoutOf = [&](QQuickItem* root) {
        QList<QRectF> places;
        for (const QString& name : kinds) {
            QQuickItem* section = item(root, "section-" + name);
            // Measured against the content and not the view, so scrolling alone does not change
            // the result.
            places.append(section->mapRectToItem(item(root, contentName), section->boundingRect()));
        }
        return places;
    };
    const auto drawn = [&](QQuickItem* root, const QString& name) {
        // The section stays in the tree and keeps its place; what comes and goes is the visibility
        // of the item its loader made.
        QQuickItem* loader = item(item(root, "section-" + name), "sectionContent");
        return loader->property("item").value<QQuickItem*>()->isVisible();
    };
    // At offset 0 the first module is in view and the last lies beyond the end.
    QVERIFY(drawn(view.get(), "weather"));
    QVERIFY(!drawn(view.get(), "storage"));
    const QList<QRectF> places = layoutOf(view.get());
    if (vertical) {
        // Where every module is in view, each sits where it does in the short panel.
        auto tall = panel({280, 4000});
        QVERIFY(tall);
        for (const QString& name : kinds)
            QVERIFY2(drawn(tall.get(), name), qPrintable(name));
        // Leaving a module undrawn must not alter its height, or the modules after it would shift.
        QCOMPARE(layoutOf(tall.get()), places);
    }

    // A module's entry runs from its heading to the divider after it in the column, and from the
    // divider before it to its column's end in the strip.
    QQuickItem* flick =
        vertical ? content->parentItem()->parentItem() : item(view.get(), "stripScroll");
    // In the column the section's parent is the entry itself; in the strip the entry is two levels
    // further up.
    QQuickItem* entry = item(view.get(), "section-" + kind)->parentItem();
    if (!vertical)
        entry = entry->parentItem()->parentItem();
    // The entry's place is relative to its container, so the container's own offset is added to
    // get a position in the scrolled content.
    const double start = vertical ? content->y() + entry->y() : content->x() + entry->x();
    const double length = vertical ? entry->height() : entry->width();
    const double viewport = vertical ? flick->height() : flick->width();
    const char* offset = vertical ? "contentY" : "contentX";
    // With the module starting at 700 in a view of 300, an overlap of 1 gives offset 401: the view
    // ends at 701 and shows one point. With 0 it ends at 700, exactly where the module begins.
    // From the other side the view starts that far before the module's end.
    flick->setProperty(offset, fromTheEnd ? start - viewport + overlap : start + length - overlap);
    QCOMPARE(drawn(view.get(), kind), overlap > 0);
    // Scrolling changed what is drawn but moved no module within the content.
    QCOMPARE(layoutOf(view.get()), places);
    // Back at the start the first module has to return to the scene, not only leave it.
    flick->setProperty(offset, 0);
    QVERIFY(drawn(view.get(), "weather"));
    QVERIFY(!drawn(view.get(), "storage"));

    // Content made afresh out of sight starts out of the scene as well.
    m_model->setCollapsed("storage", true);
    // Collapsing removed the content, so expanding makes a new item, and it is this new item whose
    // visibility is checked.
    m_model->setCollapsed("storage", false);
    QVERIFY(!drawn(view.get(), "storage"));
}

void PanelViewsTest::toolTip() {
    // The button sits near the right edge of a window 300 wide, where its tip could easily run out
    // of the window.
    auto view = create(m_engine, "Item { width: 300; height: 200\n"
                                 "  HeaderButton { objectName: 'button'; x: 268; y: 10; "
                                 "symbol: 'gearshape'; tip: 'Settings and more' } }");
    QVERIFY(view);
    QQuickWindow window;
    window.resize(300, 200);
    view->setParentItem(window.contentItem());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QQuickItem* tip = item(view.get(), "toolTip");
    QVERIFY(tip);
    QVERIFY(!tip->isVisible());

    // A point inside the button, 14 to the right of and below its corner at (268, 10).
    QTest::mouseMove(&window, QPoint(282, 24));
    // Checked without waiting: the tip must not flash up the moment the pointer enters.
    QVERIFY(!tip->isVisible());
    QTRY_VERIFY(tip->isVisible());
    // The tip hangs on the window's content and not on the button, so it is placed in window
    // coordinates.
    QCOMPARE(tip->parentItem(), window.contentItem());
    QCOMPARE(tip->property("text").toString(), QString("Settings and more"));
    // The button's top at 10, its height of 28 and a gap of 4 put the tip at 42.
    QCOMPARE(tip->y(), 10.0 + 28 + 4);
    // At least 4 points stay free at either side of the window.
    QVERIFY(tip->x() >= 4 && tip->x() + tip->width() <= 300 - 4);

    QTest::mouseMove(&window, QPoint(100, 150));
    // No polling here, as the tip has to vanish at once.
    QVERIFY(!tip->isVisible());
}

namespace {
// The colours a window shows in `area`, its transparent pixels left out.
QSet<QRgb> shownColours(const QImage& shot, const QRect& area) {
    QSet<QRgb> colours;
    // bottom() and right() of a QRect are the last row and column inside it, hence <= in both
    // loops.
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor colour = shot.pixelColor(x, y);
            // Blended edge pixels that are partly transparent are left out along with the clear
            // ones.
            if (colour.alpha() == 255)
                colours.insert(colour.rgb());
        }
    }
    return colours;
}

// Where a shot of a white window shows anything in `area`.
QImage drawnShape(const QImage& shot, const QRect& area) {
    // Divides the pixels into white and not white. That drops the colour, so the shapes of a red
    // and a lime symbol can be compared. It relies on the window being white.
    return shot.copy(area).createMaskFromColor(qRgb(255, 255, 255));
}
} // namespace

// Symbols of the same name, size and colour draw the same pixels; a symbol whose colour changes
// is drawn again in the new colour, and a smaller one takes the shape of its own size.
void PanelViewsTest::symbolsTakeTheirColour() {
    auto view = create(m_engine, "Item { width: 160; height: 40\n"
                                 "  SymbolIcon { objectName: 'first'; name: 'cpu'; width: 24; "
                                 "height: 24; color: 'red' }\n"
                                 "  SymbolIcon { objectName: 'second'; x: 40; name: 'cpu'; "
                                 "width: 24; height: 24; color: 'red' }\n"
                                 "  SymbolIcon { x: 80; name: 'cpu'; width: 12; height: 12; "
                                 "color: 'red' }\n"
                                 "  SymbolIcon { x: 120; name: 'cpu'; width: 12; height: 12; "
                                 "color: 'lime' } }");
    QVERIFY(view);
    QQuickWindow window;
    // drawnShape() takes white for the background.
    window.setColor(Qt::white);
    window.resize(160, 40);
    view->setParentItem(window.contentItem());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The places of the two large symbols as given in the QML above.
    const QRect first(0, 0, 24, 24), second(40, 0, 24, 24);
    QImage shot = window.grabWindow();
    QCOMPARE(shot.copy(second), shot.copy(first));
    QVERIFY(shownColours(shot, first).contains(qRgb(255, 0, 0)));
    // A shape wider than 12 shows that the large symbol was not given the picture of the small
    // one.
    QVERIFY(QRegion(QBitmap::fromImage(drawnShape(shot, first))).boundingRect().width() > 12);
    const QImage smallShape = drawnShape(shot, QRect(120, 0, 12, 12));
    // Without this, two empty shapes would pass the comparison that follows.
    QVERIFY(!QRegion(QBitmap::fromImage(smallShape)).isEmpty());
    QCOMPARE(drawnShape(shot, QRect(80, 0, 12, 12)), smallShape);

    // Only the second symbol changes, though both had the same name, size and colour until now.
    item(view.get(), "second")->setProperty("color", QColor(Qt::blue));
    // The new colour appears with a later frame, so the window is grabbed again until it does.
    QTRY_VERIFY(shownColours(window.grabWindow(), second).contains(qRgb(0, 0, 255)));
    shot = window.grabWindow();
    // No red may be left under the blue, and the first symbol must have stayed red: a picture used
    // by both must not be recoloured in place.
    QVERIFY(!shownColours(shot, second).contains(qRgb(255, 0, 0)));
    QVERIFY(shownColours(shot, first).contains(qRgb(255, 0, 0)));
}

// The address can be selected and copied whole.
void PanelViewsTest::ipv6CanBeSelected() {
    NetworkStats stats;
    stats.ipv6.assign("2001:db8::1");
    auto view = create(m_engine, "NetworkModule { width: 250; colors: ['red', 'green', 'blue'] }",
                       {{"stats", QVariant::fromValue<QObject*>(&stats)}});
    QVERIFY(view);
    QQuickItem* address = item(view.get(), "ipv6");
    QVERIFY(address);
    // The field takes the mouse for selecting but does not let the address be edited.
    QVERIFY(address->property("readOnly").toBool());
    QVERIFY(address->property("selectByMouse").toBool());
    // invokeMethod() returns false if the item has no such method, so a change to a plain text
    // item fails here.
    QVERIFY(QMetaObject::invokeMethod(address, "selectAll"));
    QCOMPARE(address->property("selectedText").toString(), "2001:db8::1");
}

void PanelViewsTest::secondaryLabelsAreDimmed_data() {
    QTest::addColumn<bool>("dark");
    QTest::newRow("light") << false;
    QTest::newRow("dark") << true;
}

// Secondary labels are the text colour at 55 % opacity in either appearance.
void PanelViewsTest::secondaryLabelsAreDimmed() {
    QFETCH(bool, dark);
    // The appearance is shared by the process, so it is set before the label that reads it is
    // made.
    fixAppearance(AppearanceSettings{.dark = dark});
    auto label = create(m_engine, "SecondaryLabel { text: 'Read' }");
    QVERIFY(label);
    const QColor color = label->property("color").value<QColor>();
    QColor expected = Appearance::instance().text();
    expected.setAlphaF(0.55f);
    // Compared as #AARRGGBB texts, which round alpha to eight bits: 0.55 becomes 8c on either
    // side.
    QCOMPARE(color.name(QColor::HexArgb), expected.name(QColor::HexArgb));
    // Puts the default appearance back for the tests that follow.
    fixAppearance();
}

// Live numbers do not jitter as their digits change: every digit has the same advance in the
// font the live texts use.
void PanelViewsTest::liveDigitsHaveOneWidth() {
    // Declared before the text item that shows it, so it outlives the item.
    DisplayValue<QString> value(QStringLiteral("1,234 KB/s"));
    auto text = create(m_engine, "LiveText {}", {{"value", QVariant::fromValue<QObject*>(&value)}});
    QVERIFY(text);
    const QFont font = text->property("font").value<QFont>();
    // The comparison below is worth something only if the live text really uses the chosen digit
    // family.
    QCOMPARE(font.family(), Appearance::instance().digitFamily());
    const QFontMetricsF metrics(font);
    // Every digit is measured against the zero.
    for (const QChar digit : QStringLiteral("0123456789"))
        QCOMPARE(metrics.horizontalAdvance(digit), metrics.horizontalAdvance(u'0'));

    // A family whose digits differ in width is passed over.
    const QStringList families = QFontDatabase::families();
    // Looks for an installed family that tabularFamily() rejects. The second condition leaves out
    // names that Qt answers with some other font, whose digits would then be the ones measured.
    const auto proportional =
        std::find_if(families.begin(), families.end(), [](const QString& family) {
            return !Appearance::tabularFamily({family}) &&
                   QFontInfo(QFont(family)).family().compare(family, Qt::CaseInsensitive) == 0;
        });
    // The rest needs such a font, and a machine without one says nothing about the code.
    if (proportional == families.end())
        QSKIP("no font with proportional digits is installed");
    // The unsuitable family stands first in the list, so simply taking the first entry would fail.
    QCOMPARE(Appearance::tabularFamily({*proportional, Appearance::instance().digitFamily()}),
             Appearance::instance().digitFamily());
}

void PanelViewsTest::coreColumns_data() {
    QTest::addColumn<QList<CoreGroup>>("groups");
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<QList<int>>("meters");
    // The first group begins at processor 4, so a view that numbers bars by their place in the
    // group would show the wrong values.
    const QList<int> performance{4, 5, 6, 7, 8, 9};
    const QList<int> efficiency{0, 1, 2, 3};
    // The two named groups get short titles, and the meter counts follow the group sizes, six and
    // four.
    QTest::newRow("clusters") << QList<CoreGroup>{{"Performance", performance},
                                                  {"Efficiency", efficiency}}
                              << QStringList{"P cores", "E cores"} << QList<int>{6, 4};
    // A lone group keeps its own title and holds all ten processors.
    QTest::newRow("no clusters") << QList<CoreGroup>{{"Cores", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}}}
                                 << QStringList{"Cores"} << QList<int>{10};
}

void PanelViewsTest::coreColumns() {
    QFETCH(QList<CoreGroup>, groups);
    QFETCH(QStringList, titles);
    QFETCH(QList<int>, meters);
    SystemStats stats;
    auto view =
        create(m_engine, "SystemModule { width: 300; colors: ['#ff0000', '#00ff00', '#0000ff'] }",
               {{"stats", QVariant::fromValue<QObject*>(&stats)}});
    QVERIFY(view);
    CorePresentation cores;
    cores.groups = groups;
    // Processor n gets the value n / 10, so a bar's width tells which processor it shows.
    for (int index = 0; index < 10; ++index) {
        cores.values.append(index / 10.0);
        cores.labels.append(QString("%1%").arg(index * 10));
    }
    stats.cores.assign(cores);
    // The readings are there but the columns wait for showCores, which is off at first.
    QVERIFY(items(view.get(), "coreColumn").isEmpty());
    view->setProperty("showCores", true);
    const QList<QQuickItem*> columns = items(view.get(), "coreColumn");
    // Checked before the loop, which uses the column number to index the expected titles and
    // groups.
    QCOMPARE(columns.size(), titles.size());
    for (int column = 0; column < columns.size(); ++column) {
        QCOMPARE(item(columns[column], "coreColumnTitle")->property("text").toString(),
                 titles[column]);
        const QList<QQuickItem*> bars = items(columns[column], "coreMeter");
        QCOMPARE(bars.size(), meters[column]);
        // The efficiency column takes the module's second colour; the performance column and a
        // lone group take the first.
        const QColor expected = titles[column] == "E cores" ? QColor("#00ff00") : QColor("#ff0000");
        QCOMPARE(segmentColor(bars.constFirst()), expected);
        // Each bar shows its own processor's value.
        const int processor = groups[column].indices.constFirst();
        // In the performance column the first bar is processor 4 and fills 0.4 of its width; in
        // the other columns it is processor 0 with a width of 0.
        QCOMPARE(segmentWidths(bars.constFirst()),
                 QList<double>{bars.constFirst()->width() * processor / 10.0});
    }
    // A new value moves the meters without rebuilding the columns.
    cores.values[4] = 0.9;
    stats.cores.assign(cores);
    // The lists hold item pointers, so equality means the very same columns are still there.
    QCOMPARE(items(view.get(), "coreColumn"), columns);
}

void PanelViewsTest::appMemoryListFollowsTheSetting() {
    auto view = panel({280, 800});
    QVERIFY(view);
    QQuickItem* system = item(view.get(), "section-system");
    // The list is off until the setting turns it on.
    QVERIFY(visibleItems(system, "appMemoryReading").isEmpty());
    // The setting changes while the panel exists, so the list has to come and go without a new
    // view.
    m_model->setShowAppMemory(true);
    QCOMPARE(visibleItems(system, "appMemoryReading").size(), 1);
    m_model->setShowAppMemory(false);
    QVERIFY(visibleItems(system, "appMemoryReading").isEmpty());
}

void PanelViewsTest::memoryLegendStacks() {
    SystemStats stats;
    auto view = create(m_engine, "SystemModule { colors: ['red', 'green', 'blue'] }",
                       {{"stats", QVariant::fromValue<QObject*>(&stats)}, {"width", 400}});
    QVERIFY(view);
    QQuickItem* legend = item(view.get(), "memoryLegend");
    // At 400 wide the three entries, app, wired and compressed, fit side by side.
    QCOMPARE(legend->property("columns").toInt(), 3);
    // The same view is narrowed, so the column count has to follow the width as it changes.
    view->setWidth(120);
    QCOMPARE(legend->property("columns").toInt(), 1);
}

void PanelViewsTest::pinButton() {
    auto view = panel({280, 600});
    QVERIFY(view);
    QQuickItem* pin = item(view.get(), "pinButton");
    QCOMPARE(pin->property("symbol").toString(), QString("pin"));
    QCOMPARE(pin->property("tip").toString(), QString("Keep Vantorel open"));
    // The spy is attached before the click, as it records only what is emitted from then on.
    QSignalSpy pressed(m_model.get(), &PanelModel::pinRequested);
    // Raises the button's own signal, so the test needs neither a window nor a pointer.
    QMetaObject::invokeMethod(pin, "clicked");
    QCOMPARE(pressed.size(), 1);
    // The test sets the state itself; the icon and the tip then follow the model.
    m_model->setPinned(true);
    QCOMPARE(pin->property("symbol").toString(), QString("pin.fill"));
    QCOMPARE(pin->property("tip").toString(), QString("Unpin Vantorel"));
}

void PanelViewsTest::resizeStrips_data() {
    QTest::addColumn<QString>("layout");
    QTest::addColumn<bool>("sideStrips");
    // The column can be resized from the right, the bottom and the corner, the strip only from the
    // bottom.
    QTest::newRow("vertical") << "vertical" << true;
    QTest::newRow("horizontal") << "horizontal" << false;
}

void PanelViewsTest::resizeStrips() {
    QFETCH(QString, layout);
    QFETCH(bool, sideStrips);
    m_model->setLayout(*PanelLayouts::fromRawValue(layout));
    auto view = panel({300, 500});
    QVERIFY(view);
    QQuickItem* right = item(view.get(), "rightStrip");
    QQuickItem* bottom = item(view.get(), "bottomStrip");
    QQuickItem* corner = item(view.get(), "cornerStrip");
    QCOMPARE(right->isVisible(), sideStrips);
    QCOMPARE(corner->isVisible(), sideStrips);
    QVERIFY(bottom->isVisible());
    // In a panel of 300 x 500 the corner takes the last 12 x 12. The right strip therefore ends at
    // 488 and the bottom one at 288, and no two of them overlap. The places are checked in both
    // layouts, hidden or not.
    QCOMPARE(QRectF(right->position(), right->size()), QRectF(294, 0, 6, 488));
    QCOMPARE(QRectF(bottom->position(), bottom->size()), QRectF(0, 492, 288, 8));
    QCOMPARE(QRectF(corner->position(), corner->size()), QRectF(288, 488, 12, 12));
    // Of these two strips only the bottom one can be reset.
    QCOMPARE(bottom->property("resettable").toBool(), true);
    QCOMPARE(right->property("resettable").toBool(), false);
}

void PanelViewsTest::resizeDragEnds_data() {
    QTest::addColumn<bool>("cancelled");
    QTest::newRow("released") << false;
    QTest::newRow("grab taken away") << true;
}

// A drag reports every move and then exactly one end with the last translation, also when the
// grab is taken away before the button comes up.
void PanelViewsTest::resizeDragEnds() {
    QFETCH(bool, cancelled);
    auto strip = create(m_engine, "ResizeStrip { width: 40; height: 40 }");
    QVERIFY(strip);
    QQuickWindow window;
    window.resize(200, 200);
    strip->setParentItem(window.contentItem());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The signal is declared in QML, so there is no C++ member to point to and it is named by its
    // signature.
    QSignalSpy resized(strip.get(), SIGNAL(resized(double, double, bool)));

    // The starting point of the drag: the reports below are measured from (20, 20), not from the
    // move before.
    QTest::mousePress(&window, Qt::LeftButton, {}, QPoint(20, 20));
    QTest::mouseMove(&window, QPoint(30, 20));
    QTest::mouseMove(&window, QPoint(45, 27));
    QVERIFY(strip->property("dragging").toBool());
    // Takes the mouse from the strip's first child, which holds it during the drag, so no release
    // reaches it.
    if (cancelled)
        strip->childItems().constFirst()->ungrabMouse();
    else
        QTest::mouseRelease(&window, Qt::LeftButton, {}, QPoint(45, 27));

    QList<QVariantList> reports;
    for (const QList<QVariant>& report : std::as_const(resized))
        reports.append(report);
    // 30 - 20 gives 10 across, then 45 - 20 and 27 - 20 give 25 and 7. The end repeats the last
    // translation with true, once in either row.
    QCOMPARE(reports,
             (QList<QVariantList>{{10.0, 0.0, false}, {25.0, 7.0, false}, {25.0, 7.0, true}}));
    QVERIFY(!strip->property("dragging").toBool());
}

// Supplies main() with an application object and runs the slots above in the order they are
// declared.
QTEST_MAIN(PanelViewsTest)
#include "tst_panelviews.moc"

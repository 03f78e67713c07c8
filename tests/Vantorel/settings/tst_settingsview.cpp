// The settings window on a real panel model and delegate with a fake desktop: every control is
// worked with the keyboard (or the mouse, for dragging) and what it stores is read back.

#include "AppDelegate.h"
#include "AutostartEntry.h"
#include "DefaultsFile.h"
#include "DesktopPlatform.h"
#include "FakePanelPlatform.h"
#include "ManualClock.h"
#include "PanelController.h"
#include "PanelModel.h"
#include "PanelWindow.h"
#include "PlaceSearch.h"
#include "SettingsHost.h"
#include "SettingsWindow.h"
#include "ViewTesting.h"
#include "WeatherServer.h"

#include <QAccessible>
#include <QFile>
#include <QFontMetricsF>
#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QtQml/QQmlExtensionPlugin>
#include <QtTest>

// A QML plugin that is linked in statically has to be imported by name in one source file. Without
// this line the linker may drop it, and the QML engine would then not find the module's types when
// a window builds its view.
Q_IMPORT_QML_PLUGIN(VantorelPlugin)

using ViewTesting::item;

namespace {

// The first string is the display's key and the second the name shown to the user.
// layoutGoesToTheShownDisplay tells them apart: the window shows "Left", while the layout is
// stored under "left".
const PanelDisplay left{QStringLiteral("left"), QStringLiteral("Left"), QRect(0, 0, 1920, 1080),
                        QRect(0, 0, 1920, 1080)};

// Gives empty bytes when the file can't be opened, so a missing fixture shows up later as a wrong
// count of matches and not as an error here.
QByteArray fixture(const QString& name) {
    QFile file(QStringLiteral(VANTOREL_FIXTURES "/weather/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The delegate on fakes, with the settings window open.
struct Settings {
    // The order of the members matters. The folder comes before the defaults because its path is
    // used to build them, and the delegate comes last, so it is destroyed first, while the fakes,
    // the defaults and the folder still exist.
    QTemporaryDir folder;
    FakePanelPlatform fakes;
    DefaultsFile defaults{QStringLiteral("studio.hushwell.vantorel"), folder.path()};
    std::unique_ptr<AppDelegate> delegate;

    // The fakes are set up before the delegate is built, so it meets the display and the way
    // shortcuts are bound from its first moment. The autostart entry is given the temporary folder
    // too, which keeps the test out of the user's own files.
    explicit Settings(bool desktopBindsShortcuts = false) {
        fakes.displays->list = {left};
        fakes.keys->desktopBinds = desktopBindsShortcuts;
        delegate = std::make_unique<AppDelegate>(
            defaults, fakes.platform(),
            std::make_unique<AutostartEntry>(folder.path(), QStringLiteral("/usr/bin/vantorel")),
            DesktopPlatform::moduleSources());
        delegate->applicationDidFinishLaunching();
    }

    PanelModel& model() { return delegate->model(); }
    // Asked of the delegate anew each time, since closing makes it null and reopening gives
    // another window. Don't keep the plain pointer across a close.
    SettingsWindow* window() const { return delegate->settings()->window(); }
    // Needs an open window: window() is dereferenced without a check, so call open() first.
    QQuickItem* find(const QString& name) const { return item(window()->rootObject(), name); }

    // Shown, with its view built.
    bool open() {
        // The checks run in this order so that a missing window or a view that failed to load
        // gives false before anything is dereferenced. Waiting for exposure lets the tests send
        // keys and mouse events to a window that is really on screen.
        delegate->showSettings();
        return window() && window()->rootObject() && QTest::qWaitForWindowExposed(window());
    }
    // Gives `name` the keyboard focus and presses `key` there.
    void press(const QString& name, Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        // A failed QVERIFY2 returns from this helper only. The test is marked as failed, but its
        // next lines still run.
        QQuickItem* target = find(name);
        QVERIFY2(target, qPrintable(name));
        // The key is sent to the window, which hands it to the item with active focus, so the
        // focus has to be moved first. The Tab reason makes the control behave as if the user had
        // reached it with the keyboard.
        target->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(window(), key, modifiers);
    }
    QStringList order() const { return model().moduleOrder(); }
    // Lets a const Settings, as order() and panelOrder() see it, hand out the model. The
    // unique_ptr doesn't pass its constness on to the delegate.
    PanelModel& model() const { return delegate->model(); }
};

// The module sections of the open panel, top to bottom.
QStringList panelOrder(const Settings& s) {
    // Collects the visible sections by the model's list of kinds, then sorts them by where they
    // are drawn. The result therefore tells what the panel shows, even when that lags behind the
    // model. The panel must be open, because its window is dereferenced here.
    QList<QQuickItem*> sections;
    for (const QString& kind : s.order())
        sections += ViewTesting::visibleItems(s.delegate->controller().window()->content(),
                                              "section-" + kind);
    // Scene coordinates are used because the y of two items can be compared only in a common
    // system, whatever their parents are.
    std::sort(sections.begin(), sections.end(), [](QQuickItem* a, QQuickItem* b) {
        return a->mapToScene(QPointF()).y() < b->mapToScene(QPointF()).y();
    });
    // The kind is what is left of the object name after the prefix: "section-system" gives
    // "system".
    QStringList kinds;
    for (QQuickItem* section : sections)
        kinds.append(section->objectName().mid(QStringLiteral("section-").size()));
    return kinds;
}

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data fills the table for the
// test of the same name. Each test has its own temporary folder, so nothing stored by one is read
// by the next. The appearance is shared by the whole process, so a test that changes it must set
// it back.
class SettingsViewTest : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the other slots, so the views are built with the same appearance whatever
    // the desktop is set to.
    void initTestCase() { ViewTesting::fixAppearance(); }

    void opensOnceAndCloses() {
        Settings s;
        QVERIFY(s.open());
        QCOMPARE(s.window()->title(), QStringLiteral("Vantorel Settings"));
        QCOMPARE(s.window()->width(), 440);
        QVERIFY(s.delegate->controller().expansion().settingsPresented);
        // A QPointer turns null when its object is deleted, which lets the end of the test tell a
        // window that is gone from one that is merely no longer handed out.
        QPointer<SettingsWindow> first = s.window();
        // Shown again while open: the same window.
        s.delegate->showSettings();
        QCOMPARE(s.window(), first.data());

        QTest::keyClick(first, Qt::Key_W, Qt::ControlModifier);
        QCOMPARE(s.window(), nullptr);
        QVERIFY(!s.delegate->controller().expansion().settingsPresented);
        // The delegate forgets the window at once, but the object may be deleted only when the
        // event loop runs, so this waits for it.
        QTRY_VERIFY(!first);

        // The next opening builds a fresh window and view.
        QVERIFY(s.open());
        QVERIFY(s.window()->rootObject());
    }

    // Tab walks every enabled control once, each with a name for assistive technology.
    void keyboardReachesEveryControl() {
        Settings s;
        QVERIFY(s.open());
        QQuickItem* start = s.find("shortcutButton");
        // Nothing here sets the focus: the window itself has to put it on the first control, and
        // the walk starts from there.
        QTRY_VERIFY(start->hasActiveFocus());
        QStringList reached;
        QQuickItem* focused = start;
        // The walk ends when Tab comes back to where it began. The limit of 60 stops it if the
        // focus is caught in a loop that never passes the start.
        do {
            const QString name = focused->objectName();
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(focused);
            QVERIFY2(accessible && !accessible->text(QAccessible::Name).isEmpty(),
                     qPrintable(name));
            reached.append(name);
            QTest::keyClick(s.window(), Qt::Key_Tab);
            focused = s.window()->activeFocusItem();
            QVERIFY(focused);
        } while (focused != start && reached.size() < 60);
        // These 20 names appear once each, and the order isn't checked. A new control that takes
        // the focus has to be added here, or the size check below fails. useMyLocation is absent
        // because no place is stored yet; placeSearchStoresTheChosenPlace shows it enabled once
        // there is one.
        const QStringList controls{"shortcutButton",     "layout",
                                   "alwaysOnTop",        "showMenuBar",
                                   "openAtLogin",        "moduleRow-nowPlaying",
                                   "nowPlayingStyle",    "moduleRow-weather",
                                   "weatherStyle",       "moduleRow-system",
                                   "moduleRow-network",  "moduleRow-storage",
                                   "showPerCore",        "showAppMemory",
                                   "showNetworkVolumes", "placeSearch",
                                   "weatherLegalLink",   "surface",
                                   "barColors",          "quit"};
        for (const QString& control : controls)
            QVERIFY2(reached.contains(control), qPrintable(control));
        // The five module rows each have a switch with this same object name, so they are counted
        // and not looked up. With the 20 names above, the walk has 25 stops.
        QCOMPARE(reached.count("showModule"), 5);
        QCOMPARE(reached.size(), controls.size() + 5);
    }

    void gearButtonOpensIt() {
        Settings s;
        // Goes through the model, as a press in the panel would, and never calls showSettings(),
        // so it covers the connection from the model to the delegate.
        s.model().settingsPressed();
        QVERIFY(s.window());
        QVERIFY(s.window()->isVisible());
    }

    void ctrlQQuits() {
        Settings s;
        QVERIFY(s.open());
        QSignalSpy quit(&s.model(), &PanelModel::quitRequested);
        QTest::keyClick(s.window(), Qt::Key_Q, Qt::ControlModifier);
        QCOMPARE(quit.size(), 1);
    }

    // "stored" is the value after the first press, so it is the opposite of what the switch starts
    // with: alwaysOnTop starts on and goes to false, showPerCore starts off and goes to true.
    // "key" serves both as the name in the defaults and as the model's property.
    void switches_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("stored");
        QTest::newRow("Always on Top") << "alwaysOnTop"
                                       << "alwaysOnTop" << false;
        QTest::newRow("Show in menu bar") << "showMenuBar"
                                          << "showMenuBar" << false;
        QTest::newRow("per-core CPU") << "showPerCore"
                                      << "showPerCore" << true;
        QTest::newRow("apps by memory") << "showAppMemory"
                                        << "showAppMemory" << true;
        QTest::newRow("network volumes") << "showNetworkVolumes"
                                         << "showNetworkVolumes" << true;
    }
    void switches() {
        QFETCH(QString, name);
        QFETCH(QString, key);
        QFETCH(bool, stored);
        Settings s;
        QVERIFY(s.open());
        s.press(name, Qt::Key_Space);
        // The same value is checked in three places: the defaults, the model and the switch. A
        // switch that changed only its own look would fail at the first.
        QCOMPARE(s.defaults.value(key), QJsonValue(stored));
        QCOMPARE(s.model().property(key.toLatin1()).toBool(), stored);
        QCOMPARE(s.find(name)->property("checked").toBool(), stored);
        // And back.
        s.press(name, Qt::Key_Space);
        // Switching back has to read as the opposite value from the defaults, so the second press
        // is stored as well as the first.
        QCOMPARE(s.defaults.value(key), QJsonValue(!stored));
    }

    void openAtLoginWritesTheAutostartEntry() {
        Settings s;
        QVERIFY(s.open());
        s.press("openAtLogin", Qt::Key_Space);
        QVERIFY(s.model().openAtLogin());
        QVERIFY(QFile::exists(s.folder.filePath("studio.hushwell.vantorel.desktop")));
    }

    // "stored" is the second choice of each picker, the one a single Down reaches. The control's
    // name and the key can differ: surface is kept under panelGlass and barColors under
    // barColorSet.
    void pickers_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("stored");
        QTest::newRow("surface") << "surface"
                                 << "panelGlass"
                                 << "frost";
        QTest::newRow("bar colours") << "barColors"
                                     << "barColorSet"
                                     << "sageGrey";
        QTest::newRow("Now Playing style") << "nowPlayingStyle"
                                           << "nowPlayingStyle"
                                           << "artworkFirst";
        QTest::newRow("Weather style") << "weatherStyle"
                                       << "weatherStyle"
                                       << "nowAndHours";
    }
    void pickers() {
        QFETCH(QString, name);
        QFETCH(QString, key);
        QFETCH(QString, stored);
        Settings s;
        QVERIFY(s.open());
        // The picker has to start on its first choice, or one Down would not land on the value in
        // the table.
        QCOMPARE(s.find(name)->property("currentIndex").toInt(), 0);
        s.press(name, Qt::Key_Down);
        QCOMPARE(s.defaults.value(key), QJsonValue(stored));
        QCOMPARE(s.find(name)->property("currentValue").toString(), stored);
    }

    void layoutGoesToTheShownDisplay() {
        Settings s;
        QVERIFY(s.open());
        QCOMPARE(s.model().layoutScreenName(), QStringLiteral("Left"));
        s.press("layout", Qt::Key_Down);
        QCOMPARE(s.model().layout(), PanelLayout::horizontal);
        // The layout is kept as an object with one entry per display, so the check goes through
        // the display's key and not its shown name.
        QCOMPARE(s.defaults.value("panelLayoutByDisplay").toObject().value("left"),
                 QJsonValue("horizontal"));
        QCOMPARE(s.find("layout")->property("currentValue").toString(),
                 QStringLiteral("horizontal"));
    }

    void showSwitchHidesTheModule() {
        Settings s;
        QVERIFY(s.open());
        QQuickItem* row = s.find("moduleRow-storage");
        QVERIFY(row);
        // Every row has a showModule, so the search starts from the storage row and not from the
        // root as find() does.
        QQuickItem* show = item(row, "showModule");
        show->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(s.window(), Qt::Key_Space);
        // The defaults list the modules that are hidden, so switching one off adds it to the list.
        QCOMPARE(s.defaults.value("hiddenModules"), QJsonValue(QJsonArray{"storage"}));
        QVERIFY(!s.model().listedModules().contains("storage"));
    }

    void altArrowsMoveTheFocusedRow() {
        Settings s;
        QVERIFY(s.open());
        // The order starts as nowPlaying, weather, system, network, storage. One step up swaps
        // system with weather, and the next swaps it with nowPlaying.
        s.press("moduleRow-system", Qt::Key_Up, Qt::AltModifier);
        QCOMPARE(s.order(), QStringList({"nowPlaying", "system", "weather", "network", "storage"}));
        // The row keeps the keyboard after the list was rebuilt, so it can move on.
        QVERIFY(s.find("moduleRow-system")->hasActiveFocus());
        QTest::keyClick(s.window(), Qt::Key_Up, Qt::AltModifier);
        QCOMPARE(s.order(), QStringList({"system", "nowPlaying", "weather", "network", "storage"}));
        // The row is already at the top, so this press must leave the order alone and not wrap
        // round to the end.
        QTest::keyClick(s.window(), Qt::Key_Up, Qt::AltModifier);
        QCOMPARE(s.order()[0], QStringLiteral("system"));
        // One step down from the top swaps system with nowPlaying again, which gives the stored
        // order below.
        QTest::keyClick(s.window(), Qt::Key_Down, Qt::AltModifier);
        QCOMPARE(s.defaults.value("moduleOrder"),
                 QJsonValue(QJsonArray{"nowPlaying", "system", "weather", "network", "storage"}));
    }

    // The open panel's sections follow the new order at once.
    void draggingTheThirdRowToTheTop() {
        Settings s;
        // Opens the panel before the settings window. The fake clock moves only when told to, so
        // the panel's timed steps need this advance.
        s.delegate->summoned(0);
        s.fakes.clock->advance(400);
        QVERIFY(s.delegate->controller().window());
        QVERIFY(s.open());
        QQuickItem* third = item(s.find("moduleRow-system"), "moduleHandle");
        QQuickItem* first = s.find("moduleRow-nowPlaying");
        // Both points are in scene coordinates, which are those of the window, as the mouse events
        // need. The drop point lies 5 below the top edge of the first row, so the dragged row
        // lands before it.
        const QPoint from = third->mapToScene(QPointF(20, 15)).toPoint();
        const QPoint to = first->mapToScene(QPointF(20, 5)).toPoint();
        // A handle scrolled out of view would make the press miss, and the failure would look like
        // a broken drag.
        QVERIFY(s.window()->contentItem()->contains(from));
        QTest::mousePress(s.window(), Qt::LeftButton, {}, from);
        // The pointer travels in quarters, as a drag has to be seen moving before it is taken for
        // one. For a way of 80 upwards the moves are at 20, 40, 60 and 80, the last on the drop
        // point.
        for (int step = 1; step <= 4; ++step)
            QTest::mouseMove(s.window(), from + (to - from) * step / 4);
        QTest::mouseRelease(s.window(), Qt::LeftButton, {}, to);
        QCOMPARE(s.order(), QStringList({"system", "nowPlaying", "weather", "network", "storage"}));
        QCOMPARE(s.defaults.value("moduleOrder").toArray().first(), QJsonValue("system"));
        // Makes sure the comparison below covers a real list; two empty ones would be equal too.
        QVERIFY(s.model().listedModules().size() >= 4);
        // Waits, because the sections reach their new places only after the event loop has run.
        QTRY_COMPARE(panelOrder(s), s.model().listedModules());
        QCOMPARE(panelOrder(s).first(), QStringLiteral("system"));
    }

    void recordingShowsItsStateAndEscapeEnds() {
        Settings s;
        QVERIFY(s.open());
        QQuickItem* button = s.find("shortcutButton");
        QCOMPARE(button->property("text").toString(), QStringLiteral("Ctrl+Alt+Key 1"));
        QVERIFY(!s.find("recordingHint")->isVisible());
        s.press("shortcutButton", Qt::Key_Space);
        QVERIFY(s.model().recording());
        QCOMPARE(button->property("text").toString(), QStringLiteral("Press a shortcut…"));
        QVERIFY(s.find("recordingHint")->isVisible());

        // A plain letter is refused: the hint and the error show together.
        QTest::keyClick(s.window(), Qt::Key_D);
        QVERIFY(s.model().recording());
        QVERIFY(s.find("recordingHint")->isVisible());
        QVERIFY(s.find("shortcutError")->isVisible());
        QCOMPARE(s.find("shortcutError")->property("text").toString(),
                 QStringLiteral("Use a modifier shortcut other than Brisane’s Alt+Space."));

        // Escape ends the recording but leaves the window open, and the old shortcut comes back
        // both in the button's text and in the keys held by the fake.
        QTest::keyClick(s.window(), Qt::Key_Escape);
        QVERIFY(!s.model().recording());
        QVERIFY(!s.find("recordingHint")->isVisible());
        QCOMPARE(button->property("text").toString(), QStringLiteral("Ctrl+Alt+Key 1"));
        QVERIFY(s.fakes.keys->holds(1, BarShortcut::control | BarShortcut::option));
    }

    // Where the desktop binds shortcuts itself, the window tells how instead of recording one.
    void shortcutWhereTheDesktopBindsIt_data() {
        QTest::addColumn<bool>("desktopBinds");
        QTest::newRow("grabbed here") << false;
        QTest::newRow("bound by the desktop") << true;
    }
    void shortcutWhereTheDesktopBindsIt() {
        QFETCH(bool, desktopBinds);
        Settings s(desktopBinds);
        QVERIFY(s.open());
        // The button and the hint take each other's place: exactly one of them is visible in
        // either case.
        QCOMPARE(s.find("shortcutButton")->isVisible(), !desktopBinds);
        QQuickItem* hint = s.find("desktopShortcutHint");
        QCOMPARE(hint->isVisible(), desktopBinds);
        QVERIFY(hint->property("text").toString().contains(QStringLiteral("command vantorel")));
        // The keyboard starts on the first control shown.
        QTRY_VERIFY(s.find(desktopBinds ? "layout" : "shortcutButton")->hasActiveFocus());
        QVERIFY(!s.find("shortcutError")->isVisible());
    }

    void closingEndsTheRecording() {
        Settings s;
        QVERIFY(s.open());
        s.press("shortcutButton", Qt::Key_Space);
        // The current shortcut is let go while recording, so that pressing it can reach the
        // window. That is why closing has to take it back, or the panel would be left without a
        // shortcut.
        QVERIFY(!s.fakes.keys->holds(1, BarShortcut::control | BarShortcut::option));
        s.window()->close();
        QVERIFY(!s.model().recording());
        QVERIFY(s.fakes.keys->holds(1, BarShortcut::control | BarShortcut::option));
    }

    // The search waits for a pause in the typing and never has two requests out: a text typed
    // while one is out is asked for once it is answered (here: once it gives up).
    void placeSearchKeepsOneRequestInFlight() {
        WeatherServer server;
        // Only "Ber" is left without an answer, which keeps that request out until its time limit.
        // Any other name gets the three places at once.
        server.respond = [](const WeatherServer::Request& request) {
            if (request.item("name") == "Ber")
                return WeatherServer::silence();
            return WeatherServer::Response{200, fixture(QStringLiteral("openmeteo-places.json"))};
        };
        QTemporaryDir folder;
        DefaultsFile defaults{QStringLiteral("studio.hushwell.vantorel"), folder.path()};
        defaults.setValue(OpenMeteo::placeSearchKey, server.base().toString());
        ManualClock clock;
        PlaceSearch search(defaults, clock);
        // A whole pause passes after "B" and no request goes out: one letter isn't searched. The
        // check that nothing is searching and the later count of one request both rest on this.
        search.setText("B");
        clock.advance(PlaceSearch::pause.count());
        search.setText("Be");
        clock.advance(PlaceSearch::pause.count() - 1);
        // Typed one millisecond before the pause after "Be" is over, which starts the pause again.
        // After another pause less one there is still no request, and the last millisecond sends
        // "Ber".
        search.setText("Ber");
        clock.advance(PlaceSearch::pause.count() - 1);
        QVERIFY(!search.searching());
        clock.advance(1);
        QVERIFY(search.searching());
        const qint64 asked = clock.now;
        // The request travels over a real local connection, so this waits in real time while the
        // manual clock stands still.
        QTRY_COMPARE(server.log.size(), 1);

        search.setText("Berl");
        clock.advance(PlaceSearch::pause.count());
        // Only the first request's time limit waits: no second request went out.
        QCOMPARE(clock.pending(), 1);
        // The one timer left is due at the time of the request plus its limit, so it belongs to
        // "Ber" and not to a waiting pause.
        QVERIFY(clock.waitsUntil(asked + WeatherClient::timeLimit.count()));
        QCOMPARE(server.log.size(), 1);
        // One pause has already passed since the request, so a full time limit from here is sure
        // to reach its end. Giving up on "Ber" then sends the waiting "Berl".
        clock.advance(WeatherClient::timeLimit.count());
        QTRY_COMPARE(server.log.size(), 2);
        QCOMPARE(server.log[1].item("name"), QStringLiteral("Berl"));
        QTRY_COMPARE(search.matches().size(), 3);
        QVERIFY(!search.searching());
        QVERIFY(!search.failed());
    }

    void placeSearchFailureIsShown() {
        WeatherServer server;
        server.respond = [](const WeatherServer::Request&) {
            // The service answers, but with an error status. That has to end as a failure with no
            // matches, which the user can tell from a search that found nothing.
            return WeatherServer::Response{400, "{\"error\":true,\"reason\":\"bad\"}"};
        };
        QTemporaryDir folder;
        DefaultsFile defaults{QStringLiteral("studio.hushwell.vantorel"), folder.path()};
        defaults.setValue(OpenMeteo::placeSearchKey, server.base().toString());
        ManualClock clock;
        PlaceSearch search(defaults, clock);
        search.setText("Ber");
        clock.advance(PlaceSearch::pause.count());
        QTRY_VERIFY(search.failed());
        QVERIFY(search.matches().isEmpty());
    }

    // A place's name is the service's text: tags in it are shown as written. Read as markup, this
    // one would show a bold "Tone", less than half as wide.
    void placeNamesAreShownAsWritten() {
        WeatherServer server;
        server.respond = [](const WeatherServer::Request&) {
            return WeatherServer::Response{
                200, R"({"results":[{"name":"<b>Tone</b>","latitude":1.5,"longitude":2.5}]})"};
        };
        Settings s;
        // Points the search at the local server and is set before anything is typed, so no request
        // goes to the public service.
        s.defaults.setValue(OpenMeteo::placeSearchKey, server.base().toString());
        QVERIFY(s.open());
        s.find("placeSearch")->forceActiveFocus(Qt::TabFocusReason);
        for (char typed : {'T', 'o', 'n'})
            QTest::keyClick(s.window(), typed);
        s.fakes.clock->advance(PlaceSearch::pause.count());
        QTRY_COMPARE(s.find("placeMatches")->property("count").toInt(), 1);
        const QList<QQuickItem*> matches =
            ViewTesting::visibleItems(s.find("placeMatches"), "placeMatch");
        QCOMPARE(matches.size(), 1);
        const QString name = QStringLiteral("<b>Tone</b>");
        QCOMPARE(matches[0]->property("text").toString(), name);
        // The row's text property holds the tags either way, so it can't show how they are drawn.
        // The label inside the row can.
        const auto* label = matches[0]->property("contentItem").value<QQuickItem*>();
        QVERIFY(label);
        // The implicit width is what the text needs by itself, whatever width the row gives it. It
        // is compared with the plain string measured in the same font, with less than one pixel
        // allowed for rounding.
        const double width = label->implicitWidth();
        const double written =
            QFontMetricsF(label->property("font").value<QFont>()).horizontalAdvance(name);
        QVERIFY2(
            qAbs(width - written) < 1,
            qPrintable(QStringLiteral("shown %1 wide, the text is %2").arg(width).arg(written)));
    }

    // The hint in the empty search field is drawn in the secondary text colour, light and dark.
    void placeSearchHintIsSecondaryText() {
        Settings s;
        QVERIFY(s.open());
        // The window stays open through both rounds, so the colour has to follow the change and
        // not only be right when the view is built.
        for (const bool dark : {false, true}) {
            ViewTesting::fixAppearance({.dark = dark});
            QCOMPARE(s.find("placeSearch")->property("placeholderTextColor").value<QColor>(),
                     Appearance::instance().secondaryText());
        }
        // Puts the shared appearance back for the tests that follow.
        ViewTesting::fixAppearance();
    }

    void placeSearchStoresTheChosenPlace() {
        WeatherServer server;
        server.respond = [](const WeatherServer::Request&) {
            return WeatherServer::Response{200, fixture(QStringLiteral("openmeteo-places.json"))};
        };
        Settings s;
        s.defaults.setValue(OpenMeteo::placeSearchKey, server.base().toString());
        QVERIFY(s.open());
        QQuickItem* field = s.find("placeSearch");
        field->forceActiveFocus(Qt::TabFocusReason);
        for (char typed : {'B', 'e', 'r'})
            QTest::keyClick(s.window(), typed);
        // The letters alone send nothing: the search waits on the fake clock, which hasn't moved
        // since they were typed.
        QVERIFY(server.log.isEmpty());
        s.fakes.clock->advance(PlaceSearch::pause.count());
        QTRY_COMPARE(s.find("placeMatches")->property("count").toInt(), 3);
        QCOMPARE(server.log.size(), 1);
        QCOMPARE(server.log[0].url.path(), QStringLiteral("/v1/search"));
        QCOMPARE(server.log[0].item("name"), QStringLiteral("Ber"));
        const QList<QQuickItem*> matches =
            ViewTesting::visibleItems(s.find("placeMatches"), "placeMatch");
        QCOMPARE(matches.size(), 3);
        QCOMPARE(matches[1]->property("text").toString(),
                 QStringLiteral("Berlin — New Hampshire, United States"));

        // The first Down goes from the field to the first match, and Return takes it. Both places
        // are called Berlin, so the coordinates tell which was stored: 52.52437 and 13.41053 are
        // those of the German city, not of the New Hampshire row at index 1.
        QTest::keyClick(s.window(), Qt::Key_Down);
        QTest::keyClick(s.window(), Qt::Key_Return);
        const QJsonObject stored = s.defaults.value("weatherLocation").toObject();
        QCOMPARE(stored.value("name"), QJsonValue("Berlin"));
        QCOMPARE(stored.value("latitude"), QJsonValue(52.52437));
        QCOMPARE(stored.value("longitude"), QJsonValue(13.41053));
        QVERIFY(s.find("useMyLocation")->property("enabled").toBool());

        s.press("useMyLocation", Qt::Key_Space);
        // Going back to the user's own location removes the key altogether; an empty object left
        // behind would fail here.
        QVERIFY(!s.defaults.contains("weatherLocation"));
    }
};

// The test class is defined in a .cpp file, so its meta-object code has to be included below,
// after the class. Without it the slots wouldn't be found and the program wouldn't link.
QTEST_MAIN(SettingsViewTest)
#include "moc_FakePanelPlatform.cpp"
#include "tst_settingsview.moc"

/*
 * Checks where the panel goes on a display, which display and corner the pointer is in, when the
 * panel stays open, and how heights and layouts are stored per display. Two coordinate systems
 * meet here: the geometry rules count y upwards from the bottom of the primary display, while Qt's
 * displays, windows and pointer count downwards from its top. Conversions between them flip around
 * the primary display's height, whichever display is meant. The preference tests run on an
 * in-memory JSON store that counts writes, so they can also tell an unchanged value from one
 * written back.
 */
#include "ExpansionState.h"
#include "PanelGeometry.h"
#include "PanelHeightPreferences.h"
#include "PanelLayout.h"
#include "PanelPointer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

#include <limits>

// Test columns keep their values in QVariant, which needs these types to be known to the meta-type
// system.
Q_DECLARE_METATYPE(PanelLayout)
Q_DECLARE_METATYPE(std::optional<double>)
Q_DECLARE_METATYPE(PanelDisplay)
Q_DECLARE_METATYPE(QList<PanelDisplay>)

namespace {

constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
constexpr double infinity = std::numeric_limits<double>::infinity();
// A typed empty optional: a bare std::nullopt has a type of its own and wouldn't fit a
// std::optional<double> column.
const std::optional<double> none;

// A defaults store as the settings file holds it: JSON values by key.
struct Defaults {
    QJsonObject values;
    // Counts calls of setValue, even those that store what was there before. Tests that fill
    // values directly don't raise it.
    int writes = 0;
    // A missing key gives an undefined QJsonValue, so the preferences have to cope with absent
    // entries.
    QJsonValue value(const QString& key) const { return values.value(key); }
    void setValue(const QString& key, const QJsonValue& value) {
        ++writes;
        values.insert(key, value);
    }
};

const QRectF laptop(0, 0, 1440, 900);
// With y counted upwards, a visible area that starts at 0 and is 25 shorter than the screen has
// lost its top strip, the menu bar.
const QRectF laptopVisible(0, 0, 1440, 875);

// Displays as the platform reports them, in Qt's top-left, y-down coordinates. `right` has a
// 30-point panel along its top; `tall` stands beside the shorter primary `notebook`, top edges
// aligned, so it reaches below it.
const PanelDisplay left{"left", "Left", QRect(0, 0, 1920, 1080), QRect(0, 0, 1920, 1080)};
const PanelDisplay right{"right", "Right", QRect(1920, 0, 1920, 1080), QRect(1920, 30, 1920, 1050)};
// The visible area starts 25 below the top here because these are y-down coordinates; the same
// display is laptop and laptopVisible above.
const PanelDisplay notebook{"notebook", "Built-in", QRect(0, 0, 1440, 900),
                            QRect(0, 25, 1440, 875)};
const PanelDisplay tall{"tall", "Tall", QRect(1440, 0, 1920, 1080), QRect(1440, 0, 1920, 1080)};
const QList<PanelDisplay> sideBySide{left, right};
const QList<PanelDisplay> unevenTops{notebook, tall};

} // namespace

class TestPanelGeometry : public QObject {
    Q_OBJECT
private slots:
    // The panel keeps 8 points from the left, right and bottom edges of the display. Its top
    // touches the menu bar if that is visible, otherwise it stays 8 below the display's top.
    // Height changes move the bottom edge, so y varies: for a strip of 320 it is 875 - 320 = 555.
    void frame_data() {
        QTest::addColumn<QRectF>("screen");
        QTest::addColumn<QRectF>("visible");
        QTest::addColumn<bool>("menuVisible");
        QTest::addColumn<double>("width");
        QTest::addColumn<std::optional<double>>("height");
        QTest::addColumn<PanelLayout>("layout");
        QTest::addColumn<QRectF>("expected");

        const auto v = PanelLayout::vertical;
        const auto h = PanelLayout::horizontal;
        // clang-format off
        QTest::newRow("column under the menu bar") << laptop << laptopVisible << true << 280.0 << none << v
            << QRectF(8, 8, 280, 867);
        // Without the menu bar the full screen counts, not the visible area: from 8 up to 900 - 8
        // = 892 makes 884.
        QTest::newRow("menu bar hidden") << laptop << laptopVisible << false << 280.0 << none << v
            << QRectF(8, 8, 280, 884);
        QTest::newRow("strip at its default height") << laptop << laptopVisible << true << 280.0 << none << h
            << QRectF(8, 555, 1424, 320);
        // The two layouts have different floors, 180 for a strip and 240 for a column, so the same
        // 100 gives different heights here and in the next row.
        QTest::newRow("short strip raised to 180") << laptop << laptopVisible << true << 280.0 << std::optional(100.0) << h
            << QRectF(8, 695, 1424, 180);
        QTest::newRow("short column raised to 240") << laptop << laptopVisible << true << 280.0 << std::optional(100.0) << v
            << QRectF(8, 635, 280, 240);
        QTest::newRow("tall column lowered to the display") << laptop << laptopVisible << true << 280.0 << std::optional(2000.0) << v
            << QRectF(8, 8, 280, 867);
        QTest::newRow("column height kept") << laptop << laptopVisible << true << 280.0 << std::optional(500.0) << v
            << QRectF(8, 375, 280, 500);
        // A height that isn't a number is treated as not set, which for a column means the full
        // 867.
        QTest::newRow("column height not a number") << laptop << laptopVisible << true << 280.0 << std::optional(notANumber) << v
            << QRectF(8, 8, 280, 867);
        // Unlike a missing height, a negative one is a number and is clamped, so it ends at the
        // floor of 240. A strip treats zero and below as not set.
        QTest::newRow("negative column height raised") << laptop << laptopVisible << true << 280.0 << std::optional(-50.0) << v
            << QRectF(8, 635, 280, 240);
        QTest::newRow("zero strip height is the default") << laptop << laptopVisible << true << 280.0 << std::optional(0.0) << h
            << QRectF(8, 555, 1424, 320);
        QTest::newRow("infinite strip height is the default") << laptop << laptopVisible << true << 280.0 << std::optional(infinity) << h
            << QRectF(8, 555, 1424, 320);
        // The width is held between 220 and the display's width less both margins: 1440 - 16 =
        // 1424.
        QTest::newRow("width beyond the display") << laptop << laptopVisible << true << 2000.0 << none << v
            << QRectF(8, 8, 1424, 867);
        QTest::newRow("width below the minimum") << laptop << laptopVisible << true << 150.0 << none << v
            << QRectF(8, 8, 220, 867);
        QTest::newRow("width not a number") << laptop << laptopVisible << true << notANumber << none << v
            << QRectF(8, 8, 280, 867);
        // Infinity isn't clamped to the widest value; like a width that isn't a number it falls
        // back to 280.
        QTest::newRow("width infinite") << laptop << laptopVisible << true << infinity << none << v
            << QRectF(8, 8, 280, 867);
        QTest::newRow("strip ignores the column width") << laptop << laptopVisible << true << 300.0 << none << h
            << QRectF(8, 555, 1424, 320);
        // The room on the display outranks the floor: 175 - 8 = 167, although a column would
        // otherwise be at least 240 high.
        QTest::newRow("column on a short display") << QRectF(0, 0, 1440, 200) << QRectF(0, 0, 1440, 175) << true << 280.0 << none << v
            << QRectF(8, 8, 280, 167);
        QTest::newRow("strip on a short display") << QRectF(0, 0, 1440, 200) << QRectF(0, 0, 1440, 175) << true << 280.0 << none << h
            << QRectF(8, 8, 1424, 167);
        // Only 20 - 8 = 12 points are free, so the absolute minimum of 24 takes over. The top
        // stays at 20, which pushes the bottom to -4, below the display.
        QTest::newRow("tiny display keeps 24 points") << QRectF(0, 0, 800, 20) << QRectF(0, 0, 800, 20) << true << 280.0 << none << v
            << QRectF(8, -4, 280, 24);
        // 200 - 16 would leave 184 points, so the minimum width wins and the strip sticks out on
        // the right.
        QTest::newRow("narrow display keeps 220 points") << QRectF(0, 0, 200, 900) << QRectF(0, 0, 200, 875) << true << 280.0 << none << h
            << QRectF(8, 555, 220, 320);
        QTest::newRow("display to the left") << QRectF(-1920, 0, 1920, 1080) << QRectF(-1920, 0, 1920, 1055) << true << 280.0 << none << v
            << QRectF(-1912, 8, 280, 1047);
        // The display's own origin is added in both directions: the bottom is 900 + 8 and the top
        // 900 + 1080 - 8 = 1972.
        QTest::newRow("display above, menu bar hidden") << QRectF(0, 900, 1920, 1080) << QRectF(0, 900, 1920, 1080) << false << 280.0 << none << v
            << QRectF(8, 908, 280, 1064);
        // The visible area starts at 70 because of the dock, but the panel's bottom margin is
        // measured from the screen edge, so it still begins at 8.
        QTest::newRow("dock at the bottom is covered") << laptop << QRectF(0, 70, 1440, 805) << true << 280.0 << none << v
            << QRectF(8, 8, 280, 867);
        // clang-format on
    }

    void frame() {
        QFETCH(QRectF, screen);
        QFETCH(QRectF, visible);
        QFETCH(bool, menuVisible);
        QFETCH(double, width);
        QFETCH(std::optional<double>, height);
        QFETCH(PanelLayout, layout);
        QTEST(PanelGeometry::frame(screen, visible, menuVisible, width, height, layout),
              "expected");
    }

    // Both rectangles hang from a top-left corner, with y counted upwards. The seed is 40 by 24 in
    // the panel's corner: 8 + 867 - 24 = 851. The hot zone is 6 by 40 in the display's corner: 900
    // - 40 = 860.
    void seedAndHotZone() {
        QCOMPARE(PanelGeometry::seed(QRectF(8, 8, 280, 867)), QRectF(8, 851, 40, 24));
        QCOMPARE(PanelGeometry::seed(QRectF(-1912, 555, 1424, 320)), QRectF(-1912, 851, 40, 24));
        QCOMPARE(PanelGeometry::hotZone(laptop), QRectF(0, 860, 6, 40));
        QCOMPARE(PanelGeometry::hotZone(QRectF(-1920, -180, 1920, 1080)),
                 QRectF(-1920, 860, 6, 40));
    }

    // The same stored height is put through both layouts. A strip falls back to 320 for anything
    // missing, not finite, zero or negative; a column takes the maximum if it is missing or not
    // finite, and clamps other numbers.
    void heightRules_data() {
        QTest::addColumn<std::optional<double>>("height");
        QTest::addColumn<double>("maximum");
        QTest::addColumn<double>("horizontal");
        QTest::addColumn<double>("vertical");
        QTest::newRow("none") << none << 867.0 << 320.0 << 867.0;
        QTest::newRow("short") << std::optional(100.0) << 867.0 << 180.0 << 240.0;
        // 200 lies above the strip's floor of 180 but below the column's 240, so only the column
        // raises it.
        QTest::newRow("between the floors") << std::optional(200.0) << 867.0 << 200.0 << 240.0;
        QTest::newRow("kept") << std::optional(500.0) << 867.0 << 500.0 << 500.0;
        QTest::newRow("too tall") << std::optional(2000.0) << 867.0 << 867.0 << 867.0;
        QTest::newRow("zero") << std::optional(0.0) << 867.0 << 320.0 << 240.0;
        QTest::newRow("negative") << std::optional(-5.0) << 867.0 << 320.0 << 240.0;
        QTest::newRow("not a number") << std::optional(notANumber) << 867.0 << 320.0 << 867.0;
        QTest::newRow("infinite") << std::optional(infinity) << 867.0 << 320.0 << 867.0;
        QTest::newRow("minus infinity") << std::optional(-infinity) << 867.0 << 320.0 << 867.0;
        // A maximum under the floors wins over them, so the panel doesn't outgrow the display.
        QTest::newRow("display shorter than both floors")
            << std::optional(500.0) << 100.0 << 100.0 << 100.0;
        // The maximum itself is never taken as less than 24, which guards against a panel of no or
        // negative height.
        QTest::newRow("maximum below 24") << none << 10.0 << 24.0 << 24.0;
        QTest::newRow("maximum below 24, height below it")
            << std::optional(5.0) << 10.0 << 24.0 << 24.0;
    }

    void heightRules() {
        QFETCH(std::optional<double>, height);
        QFETCH(double, maximum);
        QTEST(PanelGeometry::horizontalHeight(height, maximum), "horizontal");
        QTEST(PanelGeometry::clampedHeight(height, maximum), "vertical");
    }

    // The refusal concerns one exact pair, key code 49 with option as the sole modifier. A further
    // modifier or another key makes the shortcut acceptable.
    void allowed_data() {
        QTest::addColumn<quint32>("keyCode");
        QTest::addColumn<quint32>("modifiers");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("Alt+Space") << 49u << BarShortcut::option << false;
        QTest::newRow("Ctrl+Alt+Space")
            << 49u << (BarShortcut::control | BarShortcut::option) << true;
        QTest::newRow("Shift+Alt+Space")
            << 49u << (BarShortcut::shift | BarShortcut::option) << true;
        QTest::newRow("Alt+S") << 1u << BarShortcut::option << true;
    }

    void allowed() {
        QFETCH(quint32, keyCode);
        QFETCH(quint32, modifiers);
        BarShortcut shortcut;
        shortcut.keyCode = keyCode;
        shortcut.modifiers = modifiers;
        QTEST(PanelGeometry::allowed(shortcut), "allowed");
    }

    // Qt reports the laptop as (0, 0, 1440, 900) with a 25-point menu bar at the top.
    void fromScreen() {
        const QRectF screen = PanelGeometry::fromScreen(QRectF(0, 0, 1440, 900), 900);
        // The flip takes the lower edge: 900 - (25 + 875) = 0, so the rectangle's y becomes the
        // distance of its bottom from the primary's bottom.
        const QRectF visible = PanelGeometry::fromScreen(QRectF(0, 25, 1440, 875), 900);
        QCOMPARE(screen, laptop);
        QCOMPARE(visible, laptopVisible);
        const QRectF frame =
            PanelGeometry::frame(screen, visible, true, 280, none, PanelLayout::vertical);
        // Flipping the result again gives the window position in Qt's terms: 900 - (8 + 867) = 25,
        // right below the menu bar.
        QCOMPARE(PanelGeometry::fromScreen(frame, 900), QRectF(8, 25, 280, 867));
        // A taller display to the right, top edges aligned, reaches below the primary one.
        QCOMPARE(PanelGeometry::fromScreen(QRectF(1440, 0, 1920, 1080), 900),
                 QRectF(1440, -180, 1920, 1080));
    }

    // QRectF::contains includes the edges, so flipping a pixel's corner would put (6, 0) at x = 6
    // and (0, 40) at y = 860, both on the zone's border and inside. These rows demand that neither
    // counts.
    void pointerInHotZone_data() {
        QTest::addColumn<QPoint>("pixel");
        QTest::addColumn<bool>("inside");
        QTest::newRow("pushed into the corner") << QPoint(0, 0) << true;
        QTest::newRow("last pixel of the zone") << QPoint(5, 39) << true;
        QTest::newRow("one pixel to the right") << QPoint(6, 0) << false;
        QTest::newRow("one pixel below") << QPoint(0, 40) << false;
    }

    void pointerInHotZone() {
        QFETCH(QPoint, pixel);
        // The pointer has its own conversion because it is a pixel without a size, not a rectangle
        // whose lower edge can be flipped.
        const QPointF pointer = PanelGeometry::pointerFromScreen(pixel, 900);
        QTEST(PanelGeometry::hotZone(laptop).contains(pointer), "inside");
    }

    void toScreen_data() {
        QTest::addColumn<QRectF>("rect");
        QTest::addColumn<double>("primaryHeight");
        QTest::addColumn<QRect>("expected");
        QTest::newRow("whole points")
            << QRectF(8, 8, 280, 1064) << 1080.0 << QRect(8, 8, 280, 1064);
        // The edges 8.4 and 288.2 round to 8 and 288, giving a width of 280. Vertically, 900 -
        // 107.8 = 792.2 and 900 - 7.6 = 892.4 round to 792 and 892, giving 100.
        QTest::newRow("edges rounded, not the size")
            << QRectF(8.4, 7.6, 279.8, 100.2) << 900.0 << QRect(8, 792, 280, 100);
        QTest::newRow("below the primary display")
            << QRectF(1440, -180, 1920, 1080) << 900.0 << QRect(1440, 0, 1920, 1080);
    }

    void toScreen() {
        QFETCH(QRectF, rect);
        QFETCH(double, primaryHeight);
        QTEST(PanelGeometry::toScreen(rect, primaryHeight), "expected");
        // The flip is its own inverse.
        QFETCH(QRect, expected);
        // Starting from whole pixels, there and back must give the identical rectangle, or a
        // window would creep with repeated conversion.
        QCOMPARE(PanelGeometry::toScreen(PanelGeometry::fromScreen(QRectF(expected), primaryHeight),
                                         primaryHeight),
                 expected);
    }

    // Expected rectangles are in Qt's y-down coordinates, and shown is an index into displays. The
    // seed shares the panel's top-left corner in every row, since that corner stays put when the
    // panel grows.
    void screenFrameAndSeed_data() {
        QTest::addColumn<QList<PanelDisplay>>("displays");
        QTest::addColumn<int>("shown");
        QTest::addColumn<double>("width");
        QTest::addColumn<std::optional<double>>("height");
        QTest::addColumn<PanelLayout>("layout");
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<QRect>("seed");

        const auto v = PanelLayout::vertical;
        const auto h = PanelLayout::horizontal;
        // clang-format off
        QTest::newRow("column 8 below the top") << sideBySide << 0 << 280.0 << none << v
            << QRect(8, 8, 280, 1064) << QRect(8, 8, 40, 24);
        // The 30-point panel reserves the top, so the window starts at 30 without a further gap
        // and ends at 1080 - 8, a height of 1042.
        QTest::newRow("column under a top panel") << sideBySide << 1 << 280.0 << none << v
            << QRect(1928, 30, 280, 1042) << QRect(1928, 30, 40, 24);
        // A smaller height shortens the panel from below; its top remains at 8.
        QTest::newRow("remembered height keeps the top") << sideBySide << 0 << 280.0 << std::optional(664.0) << v
            << QRect(8, 8, 280, 664) << QRect(8, 8, 40, 24);
        QTest::newRow("strip") << sideBySide << 0 << 280.0 << none << h
            << QRect(8, 8, 1904, 320) << QRect(8, 8, 40, 24);
        QTest::newRow("width clamped") << sideBySide << 0 << 100.0 << none << v
            << QRect(8, 8, 220, 1064) << QRect(8, 8, 40, 24);
        QTest::newRow("primary's menu bar") << unevenTops << 0 << 280.0 << none << v
            << QRect(8, 25, 280, 867) << QRect(8, 25, 40, 24);
        // The flip uses the primary's 900 although this display is 1080 high, so its bottom lies
        // at -180 in y-up terms. The panel's top is then at 892, which flips back to 8.
        QTest::newRow("display reaching below the primary") << unevenTops << 1 << 280.0 << none << v
            << QRect(1448, 8, 280, 1064) << QRect(1448, 8, 40, 24);
        // clang-format on
    }

    void screenFrameAndSeed() {
        QFETCH(QList<PanelDisplay>, displays);
        QFETCH(int, shown);
        QFETCH(double, width);
        QFETCH(std::optional<double>, height);
        QFETCH(PanelLayout, layout);
        QFETCH(QRect, frame);
        // Taken from the whole list, not from the display shown, because all conversions have to
        // use the same primary height.
        const double primary = PanelGeometry::primaryHeight(displays);
        QCOMPARE(PanelGeometry::screenFrame(displays.at(shown), primary, width, height, layout),
                 frame);
        QTEST(PanelGeometry::screenSeed(frame, primary), "seed");
    }

    // An empty string stands for no display. Pixels belong to exactly one display: 1919 is the
    // last column of the first and 1920 the first of the second.
    void displayUnder_data() {
        QTest::addColumn<QList<PanelDisplay>>("displays");
        QTest::addColumn<QPoint>("pointer");
        QTest::addColumn<QString>("display");
        QTest::addColumn<QString>("hotZone");
        QTest::newRow("middle of the first") << sideBySide << QPoint(600, 500) << "left"
                                             << "";
        QTest::newRow("middle of the second") << sideBySide << QPoint(2500, 500) << "right"
                                              << "";
        QTest::newRow("last pixel of the first") << sideBySide << QPoint(1919, 0) << "left"
                                                 << "";
        // The second display has a hot corner of its own, measured from its full area: y = 5 lies
        // within its 30-point top panel and still counts.
        QTest::newRow("first pixel of the second") << sideBySide << QPoint(1920, 5) << "right"
                                                   << "right";
        QTest::newRow("pushed into the first corner") << sideBySide << QPoint(0, 0) << "left"
                                                      << "left";
        QTest::newRow("last pixel of the zone") << sideBySide << QPoint(5, 39) << "left"
                                                << "left";
        QTest::newRow("right of the zone") << sideBySide << QPoint(6, 0) << "left"
                                           << "";
        QTest::newRow("below the zone") << sideBySide << QPoint(1920, 40) << "right"
                                        << "";
        QTest::newRow("beyond every display") << sideBySide << QPoint(3840, 0) << ""
                                              << "";
        QTest::newRow("left of every display") << sideBySide << QPoint(-1, 5) << ""
                                               << "";
        QTest::newRow("below the primary") << unevenTops << QPoint(1500, 1000) << "tall"
                                           << "";
        // The primary ends at y = 900 and the taller display starts at x = 1440, so this point is
        // in the empty corner between them and belongs to neither.
        QTest::newRow("beside the primary's bottom") << unevenTops << QPoint(1400, 1000) << ""
                                                     << "";
        QTest::newRow("top corner of the taller") << unevenTops << QPoint(1441, 5) << "tall"
                                                  << "tall";
        QTest::newRow("no displays") << QList<PanelDisplay>() << QPoint(0, 0) << ""
                                     << "";
    }

    void displayUnder() {
        QFETCH(QList<PanelDisplay>, displays);
        QFETCH(QPoint, pointer);
        // Reduces a missing display to a null QString, which compares equal to the empty string in
        // the table.
        const auto key = [](const std::optional<PanelDisplay>& display) {
            return display ? display->key : QString();
        };
        QTEST(key(PanelGeometry::displayUnder(displays, pointer)), "display");
        QTEST(key(PanelGeometry::hotZoneUnder(displays, pointer)), "hotZone");
    }

    void connected() {
        QCOMPARE(PanelGeometry::connected(sideBySide, "right"), std::optional(right));
        // A key that isn't in the list yields no display, as for one that has been unplugged.
        QCOMPARE(PanelGeometry::connected(sideBySide, "notebook"), std::optional<PanelDisplay>());
        QCOMPARE(PanelGeometry::primaryHeight(unevenTops), 900.0);
        // With no displays at all the height is 0 rather than a failure, so the first element must
        // not be read blindly.
        QCOMPARE(PanelGeometry::primaryHeight({}), 0.0);
    }

    // The window covers x from 8 to 287 and y from 8 to 1071. Once the pointer has left it and the
    // corner, one of pinned, settings open or dragging is enough to keep the panel.
    void staysOpen_data() {
        QTest::addColumn<QPoint>("pointer");
        QTest::addColumn<bool>("displayConnected");
        QTest::addColumn<bool>("pinned");
        QTest::addColumn<bool>("settingsOpen");
        QTest::addColumn<bool>("dragging");
        QTest::addColumn<bool>("stays");
        const QPoint away(1000, 500);
        // clang-format off
        QTest::newRow("over the panel") << QPoint(100, 500) << true << false << false << false << true;
        QTest::newRow("its last column") << QPoint(287, 500) << true << false << false << false << true;
        QTest::newRow("just right of it") << QPoint(288, 500) << true << false << false << false << false;
        QTest::newRow("its last row") << QPoint(100, 1071) << true << false << false << false << true;
        QTest::newRow("just below it") << QPoint(100, 1072) << true << false << false << false << false;
        // (2, 3) lies outside the window, which starts at 8, but inside the 6 by 40 hot zone.
        // Without this case the panel would close under a pointer still resting in the corner.
        QTest::newRow("corner above the panel") << QPoint(2, 3) << true << false << false << false << true;
        QTest::newRow("corner of a disconnected display") << QPoint(2, 3) << false << false << false << false << false;
        // Being over the window counts by itself; a lost display takes away the corner only.
        QTest::newRow("over the panel, display gone") << QPoint(100, 500) << false << false << false << false << true;
        QTest::newRow("away") << away << true << false << false << false << false;
        QTest::newRow("away, pinned") << away << true << true << false << false << true;
        QTest::newRow("away, settings open") << away << true << false << true << false << true;
        QTest::newRow("away, dragging") << away << true << false << false << true << true;
        // clang-format on
    }

    void staysOpen() {
        QFETCH(QPoint, pointer);
        QFETCH(bool, displayConnected);
        QFETCH(bool, pinned);
        QFETCH(bool, settingsOpen);
        QFETCH(bool, dragging);
        // Where the pointer is, as X11 tells it from its place, and what the panel makes of it.
        const QRect window(8, 8, 280, 1064);
        const bool overPanel = PanelGeometry::pointerIn(window, pointer, 1080);
        // A corner counts only while its display is connected, so the geometry test alone wouldn't
        // be enough.
        const bool inCorner =
            displayConnected && PanelGeometry::pointerInHotZone(left, pointer, 1080);
        // The real expansion state is used, so pin and settings reach the decision the way they do
        // for the panel.
        ExpansionState expansion(pinned);
        expansion.setSettingsPresented(settingsOpen);
        QTEST(PanelPointer::shown(overPanel, inCorner, expansion, dragging).stays, "stays");
    }

    void layouts() {
        QCOMPARE(PanelLayouts::allCases(),
                 (QList<PanelLayout>{PanelLayout::vertical, PanelLayout::horizontal}));
        QCOMPARE(PanelLayouts::rawValue(PanelLayout::horizontal), u"horizontal");
        QCOMPARE(PanelLayouts::title(PanelLayout::vertical), u"Vertical");
        QCOMPARE(PanelLayouts::fromRawValue(u"vertical"_qs), PanelLayout::vertical);
        // Raw values are matched with their letter case, so the capitalised form, which resembles
        // the title, isn't accepted.
        QCOMPARE(PanelLayouts::fromRawValue(u"Horizontal"_qs), std::nullopt);
    }

    // height is what the store yields and clamped is what the panel would use with 867 points of
    // room.
    void savedHeight_data() {
        QTest::addColumn<QJsonValue>("stored");
        QTest::addColumn<std::optional<double>>("height");
        QTest::addColumn<double>("clamped");
        // The extra entry under "other" would give 400 if the display's key were ignored, so a
        // lookup of the wrong entry shows up.
        const auto heights = [](const QJsonValue& entry) {
            return QJsonValue(QJsonObject{{"other", 400}, {"A", entry}});
        };
        QTest::newRow("nothing stored") << QJsonValue() << none << 867.0;
        QTest::newRow("no entry") << QJsonValue(QJsonObject{{"other", 400}}) << none << 867.0;
        QTest::newRow("number") << heights(500.5) << std::optional(500.5) << 500.5;
        QTest::newRow("integer") << heights(qint64(600)) << std::optional(600.0) << 600.0;
        // savedHeight returns the stored 100 as it is; limits are applied afterwards by height(),
        // which raises it to 240 or, for 5000, lowers it to 867.
        QTest::newRow("short") << heights(100) << std::optional(100.0) << 240.0;
        QTest::newRow("taller than the display") << heights(5000) << std::optional(5000.0) << 867.0;
        // Zero and negative entries are dropped on reading, so the column gets the full 867.
        // Passed straight to clampedHeight they would have given 240.
        QTest::newRow("zero") << heights(0) << none << 867.0;
        QTest::newRow("negative") << heights(-3) << none << 867.0;
        // Only JSON numbers count: neither a string of digits nor a Boolean is converted.
        QTest::newRow("string") << heights("500") << none << 867.0;
        QTest::newRow("Boolean") << heights(true) << none << 867.0;
        QTest::newRow("null") << heights(QJsonValue::Null) << none << 867.0;
        QTest::newRow("dictionary") << heights(QJsonObject{{"h", 500}}) << none << 867.0;
        QTest::newRow("store is a string") << QJsonValue("A") << none << 867.0;
        QTest::newRow("store is an array") << QJsonValue(QJsonArray{500}) << none << 867.0;
    }

    void savedHeight() {
        QFETCH(QJsonValue, stored);
        Defaults defaults;
        defaults.values.insert(PanelHeights::verticalKey, stored);
        const PanelHeightPreferences heights(defaults, PanelHeights::verticalKey);
        QTEST(heights.savedHeight("A"), "height");
        QTEST(heights.height("A", 867), "clamped");
        // Reading must not store anything, not even when the entry is unusable.
        QCOMPARE(defaults.writes, 0);
    }

    void saveIgnoresInvalidHeights_data() {
        QTest::addColumn<double>("height");
        QTest::newRow("zero") << 0.0;
        QTest::newRow("negative") << -10.0;
        QTest::newRow("infinite") << infinity;
        QTest::newRow("not a number") << notANumber;
    }

    void saveIgnoresInvalidHeights() {
        QFETCH(double, height);
        Defaults defaults;
        defaults.values.insert(PanelHeights::verticalKey, QJsonObject{{"A", 500}});
        const QJsonObject before = defaults.values;
        PanelHeightPreferences heights(defaults, PanelHeights::verticalKey);
        heights.save(height, "A");
        // The write count shows that an invalid height is rejected before the store is touched;
        // comparing the values alone would miss an unchanged write.
        QCOMPARE(defaults.writes, 0);
        QCOMPARE(defaults.values, before);
    }

    void saveKeepsOtherDisplaysAndStores() {
        Defaults defaults;
        defaults.values.insert(PanelHeights::verticalKey, QJsonObject{{"B", 300}});
        // Both objects work on the same store and differ only in the key, so saving "A" in one
        // must neither reach the other nor drop "B".
        PanelHeightPreferences vertical(defaults, PanelHeights::verticalKey);
        PanelHeightPreferences horizontal(defaults, PanelHeights::horizontalKey);
        vertical.save(512.5, "A");
        horizontal.save(250, "A");
        QCOMPARE(defaults.values.value(PanelHeights::verticalKey),
                 QJsonValue(QJsonObject{{"A", 512.5}, {"B", 300}}));
        QCOMPARE(defaults.values.value(PanelHeights::horizontalKey),
                 QJsonValue(QJsonObject{{"A", 250}}));

        // What the settings file gets back after a restart.
        const QJsonObject reloaded =
            QJsonDocument::fromJson(QJsonDocument(defaults.values).toJson()).object();
        Defaults restarted{reloaded};
        // The fraction has to survive being written as JSON text and parsed again.
        QCOMPARE(PanelHeightPreferences(restarted, PanelHeights::verticalKey).savedHeight("A"),
                 512.5);
        // "B" was stored for the vertical layout only, so the horizontal store must not answer for
        // it.
        QCOMPARE(PanelHeightPreferences(restarted, PanelHeights::horizontalKey).savedHeight("B"),
                 std::nullopt);
    }

    // A store that isn't a dictionary can't be merged with, so saving replaces it with a new one
    // holding just this entry.
    void saveReplacesAWrongTypedStore() {
        Defaults defaults;
        defaults.values.insert(PanelHeights::verticalKey, "garbage");
        PanelHeightPreferences heights(defaults, PanelHeights::verticalKey);
        heights.save(400, "A");
        QCOMPARE(defaults.values.value(PanelHeights::verticalKey),
                 QJsonValue(QJsonObject{{"A", 400}}));
    }

    void reset() {
        Defaults defaults;
        defaults.values.insert(PanelHeights::verticalKey, QJsonObject{{"A", 500}, {"B", 300}});
        PanelHeightPreferences heights(defaults, PanelHeights::verticalKey);
        heights.reset("A");
        QCOMPARE(defaults.values.value(PanelHeights::verticalKey),
                 QJsonValue(QJsonObject{{"B", 300}}));
        QCOMPARE(heights.savedHeight("A"), std::nullopt);

        // No entry: the unchanged dictionary is written back.
        heights.reset("C");
        // Two resets make two writes; the entries put in at the start went straight into values
        // and don't count.
        QCOMPARE(defaults.writes, 2);
        QCOMPARE(defaults.values.value(PanelHeights::verticalKey),
                 QJsonValue(QJsonObject{{"B", 300}}));

        // The last entry gone leaves an empty dictionary, not a missing key.
        heights.reset("B");
        QCOMPARE(defaults.values.value(PanelHeights::verticalKey), QJsonValue(QJsonObject{}));

        // Nothing stored at all: an empty dictionary is written.
        Defaults fresh;
        PanelHeightPreferences(fresh, PanelHeights::horizontalKey).reset("A");
        QCOMPARE(fresh.values.value(PanelHeights::horizontalKey), QJsonValue(QJsonObject{}));
    }

    // vertical is the answer whenever no valid name is found: no store, no entry, a wrong type, or
    // a name with other letter case.
    void storedLayout_data() {
        QTest::addColumn<QJsonValue>("stored");
        QTest::addColumn<PanelLayout>("layout");
        // The neighbour is horizontal, the opposite of the fallback, so reading the wrong entry
        // can't pass for the default.
        const auto layouts = [](const QJsonValue& entry) {
            return QJsonValue(QJsonObject{{"other", "horizontal"}, {"A", entry}});
        };
        QTest::newRow("nothing stored") << QJsonValue() << PanelLayout::vertical;
        QTest::newRow("no entry") << QJsonValue(QJsonObject{{"other", "horizontal"}})
                                  << PanelLayout::vertical;
        QTest::newRow("horizontal") << layouts("horizontal") << PanelLayout::horizontal;
        QTest::newRow("vertical") << layouts("vertical") << PanelLayout::vertical;
        QTest::newRow("other case") << layouts("Horizontal") << PanelLayout::vertical;
        QTest::newRow("unknown string") << layouts("diagonal") << PanelLayout::vertical;
        QTest::newRow("number") << layouts(1) << PanelLayout::vertical;
        QTest::newRow("Boolean") << layouts(true) << PanelLayout::vertical;
        // The store itself reads "horizontal", yet it isn't a dictionary with an entry for "A" and
        // must not be taken for one.
        QTest::newRow("store is a string") << QJsonValue("horizontal") << PanelLayout::vertical;
    }

    void storedLayout() {
        QFETCH(QJsonValue, stored);
        Defaults defaults;
        // The key is a static member of a class template, so the store type has to be named here;
        // below, it is deduced from the constructor argument.
        defaults.values.insert(PanelLayoutPreferences<Defaults>::key, stored);
        QTEST(PanelLayoutPreferences(defaults).layout("A"), "layout");
    }

    void saveLayout() {
        Defaults defaults;
        // The key is written out instead of taken from the class, so renaming it there fails this
        // test; layouts saved under the old name would no longer be found.
        defaults.values.insert("panelLayoutByDisplay", QJsonObject{{"B", "horizontal"}});
        PanelLayoutPreferences layouts(defaults);
        layouts.save(PanelLayout::horizontal, "A");
        QCOMPARE(layouts.layout("A"), PanelLayout::horizontal);
        // Saving for "B" overwrites its earlier value and must keep the entry just made for "A".
        layouts.save(PanelLayout::vertical, "B");
        QCOMPARE(defaults.values.value("panelLayoutByDisplay"),
                 QJsonValue(QJsonObject{{"A", "horizontal"}, {"B", "vertical"}}));

        Defaults wrong;
        // A number in place of the dictionary is discarded on saving, as with the heights.
        wrong.values.insert("panelLayoutByDisplay", 7);
        PanelLayoutPreferences(wrong).save(PanelLayout::horizontal, "A");
        QCOMPARE(wrong.values.value("panelLayoutByDisplay"),
                 QJsonValue(QJsonObject{{"A", "horizontal"}}));
    }
};

QTEST_GUILESS_MAIN(TestPanelGeometry)
#include "tst_panelgeometry.moc"

/*
 * Computes where the panel, its seed rectangle and the corner hot zone lie, and which display the
 * pointer is on. The arithmetic runs in y-up coordinates; the functions that take a PanelDisplay
 * or a QRect flip their input with fromScreen(), call the y-up function and, for rectangles, flip
 * the result back with toScreen(). One primary height has to be used for a whole round trip, also
 * for rectangles on other displays. It is taken from the first display in the list, so the order
 * of that list matters.
 */
#include "PanelGeometry.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double margin = 8;
constexpr double minimumAvailable = 24;
constexpr double minimumWidth = 220;
constexpr double defaultWidth = 280;
constexpr double verticalMinimum = 240;
constexpr double horizontalMinimum = 180;

double maxY(const QRectF& rect) {
    return rect.y() + rect.height();
}

// Raised to the floor first, then lowered to the ceiling: when the display is shorter than the
// floor, the display wins.
double clamp(double value, double floor, double ceiling) {
    return std::min(std::max(value, floor), ceiling);
}

} // namespace

QRectF PanelGeometry::frame(const QRectF& screen, const QRectF& visible, bool menuVisible,
                            double width, std::optional<double> height, PanelLayout layout) {
    // With a menu the panel hangs directly from the visible top; without one it keeps the margin.
    // On a 1080-point display at y 0 whose visible top is 1050, `available` is 1050 - 8 = 1042.
    const double top = menuVisible ? maxY(visible) : maxY(screen) - margin;
    // The bottom margin counts from the full frame, so the panel may reach over the dock.
    const double available = std::max(top - (screen.y() + margin), minimumAvailable);
    const double fullWidth = std::max(screen.width() - 2 * margin, minimumWidth);

    double panelHeight = 0;
    double panelWidth = 0;
    if (layout == PanelLayout::horizontal) {
        panelHeight = horizontalHeight(height, available);
        panelWidth = fullWidth;
    } else {
        panelHeight = clampedHeight(height, available);
        const double wanted = std::isfinite(width) ? width : defaultWidth;
        // `fullWidth` is never below the minimum, so the two bounds cannot conflict. On a display
        // 1920 wide, 100 becomes 220 and 5000 becomes 1904.
        panelWidth = std::min(fullWidth, std::max(wanted, minimumWidth));
    }
    // y is the lower edge, so a change of height moves the bottom while the top stays at `top`.
    return QRectF(screen.x() + margin, top - panelHeight, panelWidth, panelHeight);
}

QRectF PanelGeometry::seed(const QRectF& frame) {
    return QRectF(frame.x(), maxY(frame) - 24, 40, 24);
}

QRectF PanelGeometry::hotZone(const QRectF& screen) {
    return QRectF(screen.x(), maxY(screen) - 40, 6, 40);
}

double PanelGeometry::horizontalHeight(std::optional<double> height, double maximum) {
    const double ceiling = std::max(maximum, minimumAvailable);
    const double start =
        height && std::isfinite(*height) && *height > 0 ? *height : horizontalDefaultHeight;
    // The floor gives way to a low ceiling: with a maximum of 100 both are 100, and so is the
    // height.
    return clamp(start, std::min(ceiling, horizontalMinimum), ceiling);
}

double PanelGeometry::clampedHeight(std::optional<double> height, double maximum) {
    const double ceiling = std::max(maximum, minimumAvailable);
    // Zero and negative heights are not replaced as in horizontalHeight(); the clamp raises them,
    // so 0 with a maximum of 900 gives 240, whereas a missing height gives 900.
    const double start = height && std::isfinite(*height) ? *height : ceiling;
    return clamp(start, std::min(ceiling, verticalMinimum), ceiling);
}

bool PanelGeometry::allowed(const BarShortcut& shortcut) {
    // The modifiers must equal option exactly, so space with option and a further modifier is
    // allowed.
    return !(shortcut.keyCode == 49 && shortcut.modifiers == BarShortcut::option);
}

QRectF PanelGeometry::fromScreen(const QRectF& rect, double primaryHeight) {
    // The far edge in one system is the near edge in the other, hence the height in the sum: with
    // a primary height of 1080, y 100 and height 200 become y 780, and 780 becomes 100 again.
    return QRectF(rect.x(), primaryHeight - (rect.y() + rect.height()), rect.width(),
                  rect.height());
}

QPointF PanelGeometry::pointerFromScreen(const QPoint& pixel, double primaryHeight) {
    // For a primary height of 1080, pixel row 0 becomes 1079.5 and row 1079 becomes 0.5.
    return QPointF(pixel.x() + 0.5, primaryHeight - pixel.y() - 0.5);
}

QRect PanelGeometry::toScreen(const QRectF& rect, double primaryHeight) {
    const QRectF flipped = fromScreen(rect, primaryHeight);
    const QPoint topLeft(qRound(flipped.left()), qRound(flipped.top()));
    const QPoint bottomRight(qRound(flipped.right()), qRound(flipped.bottom()));
    // The size comes from the rounded edges, not from rounding the width, so rectangles that share
    // an edge still meet. A left edge of 0.4 with width 10.2 ends at 10.6 and gives 0 to 11, a
    // width of 11.
    return QRect(topLeft, QSize(bottomRight.x() - topLeft.x(), bottomRight.y() - topLeft.y()));
}

double PanelGeometry::primaryHeight(const QList<PanelDisplay>& displays) {
    return displays.isEmpty() ? 0 : displays.constFirst().frame.height();
}

std::optional<PanelDisplay> PanelGeometry::connected(const QList<PanelDisplay>& displays,
                                                     const QString& key) {
    for (const PanelDisplay& display : displays) {
        if (display.key == key)
            return display;
    }
    return std::nullopt;
}

QRect PanelGeometry::screenFrame(const PanelDisplay& display, double primaryHeight, double width,
                                 std::optional<double> height, PanelLayout layout) {
    // After the flip QRectF::bottom(), which is y plus height, is the upper edge, and the
    // comparison below relies on that.
    const QRectF screen = fromScreen(QRectF(display.frame), primaryHeight);
    const QRectF visible = fromScreen(QRectF(display.visibleFrame), primaryHeight);
    // A panel along the top edge leaves the visible frame's top below the display's.
    const bool menuVisible = visible.bottom() < screen.bottom();
    return toScreen(frame(screen, visible, menuVisible, width, height, layout), primaryHeight);
}

QRect PanelGeometry::screenSeed(const QRect& frame, double primaryHeight) {
    // For a frame at (8, 30) in Qt's coordinates the seed is also at (8, 30), 40 wide and 24 high.
    return toScreen(seed(fromScreen(QRectF(frame), primaryHeight)), primaryHeight);
}

bool PanelGeometry::pointerIn(const QRect& rect, const QPoint& pointer, double primaryHeight) {
    // QRectF::contains() counts the edges as inside. Testing the pixel's centre keeps neighbouring
    // displays apart: pixel 1920 is tested as 1920.5, outside a frame that ends at 1920.
    return fromScreen(QRectF(rect), primaryHeight)
        .contains(pointerFromScreen(pointer, primaryHeight));
}

bool PanelGeometry::pointerInHotZone(const PanelDisplay& display, const QPoint& pointer,
                                     double primaryHeight) {
    return hotZone(fromScreen(QRectF(display.frame), primaryHeight))
        .contains(pointerFromScreen(pointer, primaryHeight));
}

std::optional<PanelDisplay> PanelGeometry::displayUnder(const QList<PanelDisplay>& displays,
                                                        const QPoint& pointer) {
    const double primary = primaryHeight(displays);
    for (const PanelDisplay& display : displays) {
        if (pointerIn(display.frame, pointer, primary))
            return display;
    }
    return std::nullopt;
}

std::optional<PanelDisplay> PanelGeometry::hotZoneUnder(const QList<PanelDisplay>& displays,
                                                        const QPoint& pointer) {
    const double primary = primaryHeight(displays);
    for (const PanelDisplay& display : displays) {
        if (pointerInHotZone(display, pointer, primary))
            return display;
    }
    return std::nullopt;
}

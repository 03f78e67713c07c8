#pragma once

#include "BarShortcut.h"
#include "PanelDisplay.h"
#include "PanelLayout.h"

#include <QList>
#include <QPoint>
#include <QRectF>

#include <optional>

// Frame arithmetic of the panel. Rectangles are in screen points with the origin at the
// bottom-left of the primary display and y growing upwards: a QRectF's y() is its lowest edge and
// y() + height() its top. fromScreen() and pointerFromScreen() convert Qt's top-left, y-down
// screen coordinates at the platform boundary.
namespace PanelGeometry {

inline constexpr double horizontalDefaultHeight = 320;

// `screen` is the display's full frame, `visible` the part without menu bar and dock.
QRectF frame(const QRectF& screen, const QRectF& visible, bool menuVisible, double width,
             std::optional<double> height, PanelLayout layout);
// The 40 x 24 rectangle at the frame's top-left corner the panel grows from and shrinks to.
QRectF seed(const QRectF& frame);
// The 6 x 40 strip at the display's very top-left where a pointer pause opens the panel.
QRectF hotZone(const QRectF& screen);

// Height of a horizontal strip: the stored height (320 when missing or not positive), kept within
// [min(maximum, 180), maximum], where maximum is at least 24.
double horizontalHeight(std::optional<double> height, double maximum);
// Height of a vertical column: the stored height (maximum when missing or not finite), kept within
// [min(maximum, 240), maximum], where maximum is at least 24.
double clampedHeight(std::optional<double> height, double maximum);

// False only for Alt+Space (option + space), which the sibling program owns.
bool allowed(const BarShortcut& shortcut);

// A Qt screen rectangle in our coordinates, or back: the flip is its own inverse.
// `primaryHeight` is the height of the primary screen's full frame.
QRectF fromScreen(const QRectF& rect, double primaryHeight);
// The centre of the pointer's pixel, so the pointer pushed into the very top row still lies
// inside a zone that ends at the display's top edge.
QPointF pointerFromScreen(const QPoint& pixel, double primaryHeight);
// Back to a Qt screen rectangle, each edge rounded to the nearest pixel.
QRect toScreen(const QRectF& rect, double primaryHeight);

// The same arithmetic on what the platform reports: displays in its order (the primary first),
// the pointer's pixel and rectangles in Qt's screen coordinates.

// The primary display's full height, which anchors the flip; 0 without displays.
double primaryHeight(const QList<PanelDisplay>& displays);
std::optional<PanelDisplay> connected(const QList<PanelDisplay>& displays, const QString& key);
// The panel's frame on `display`, and the rectangle it grows from.
QRect screenFrame(const PanelDisplay& display, double primaryHeight, double width,
                  std::optional<double> height, PanelLayout layout);
QRect screenSeed(const QRect& frame, double primaryHeight);
bool pointerIn(const QRect& rect, const QPoint& pointer, double primaryHeight);
bool pointerInHotZone(const PanelDisplay& display, const QPoint& pointer, double primaryHeight);
// The first display whose frame, or whose hot zone, holds the pointer.
std::optional<PanelDisplay> displayUnder(const QList<PanelDisplay>& displays,
                                         const QPoint& pointer);
std::optional<PanelDisplay> hotZoneUnder(const QList<PanelDisplay>& displays,
                                         const QPoint& pointer);

} // namespace PanelGeometry

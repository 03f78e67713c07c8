#pragma once

#include "PanelDisplay.h"
#include "PanelHeightPreferences.h"
#include "PanelLayout.h"

#include <QRect>
#include <QSizeF>

#include <optional>

class UserDefaults;

// The panel's size: the column's width and the current layout's height, as remembered and as
// the resize strips drag them. A drag starts from the window's size at its first report, each
// report carries the whole movement since then, and the last one stores what it ends at.
class PanelResize {
public:
    static inline const QString widthKey = QStringLiteral("panelWidth");

    // Which strip is dragged: the right edge, the bottom edge or the corner between them.
    enum class Edge { width, height, corner };

    explicit PanelResize(UserDefaults& defaults);

    // The stored column width, 280 when there is none.
    static double storedWidth(const UserDefaults& defaults);

    double width() const { return m_width; }
    std::optional<double> height() const { return m_height; }
    PanelLayout layout() const { return m_layout; }
    bool dragging() const { return m_start.has_value(); }

    // Takes `layout` with the height remembered for it on the display `displayKey`; ends any drag.
    void useLayout(PanelLayout layout, const QString& displayKey);
    // The panel's frame on `display` for the current size.
    QRect frame(const PanelDisplay& display, double primaryHeight) const;
    // One report of a drag from a window of `windowSize`: the frame to show, none when the strip
    // does not resize this layout (the right edge of a strip).
    std::optional<QRect> drag(Edge edge, QSizeF delta, bool done, QSize windowSize,
                              const PanelDisplay& display, double primaryHeight);
    // Forgets the height remembered for `displayKey` and goes back to the layout's default.
    void resetHeight(const QString& displayKey);

private:
    using Heights = PanelHeightPreferences<UserDefaults>;
    Heights& heights() {
        return m_layout == PanelLayout::horizontal ? m_horizontalHeights : m_verticalHeights;
    }

    UserDefaults& m_defaults;
    Heights m_verticalHeights;
    Heights m_horizontalHeights;
    PanelLayout m_layout = PanelLayout::vertical;
    double m_width;
    std::optional<double> m_height;
    std::optional<QSizeF> m_start;
};

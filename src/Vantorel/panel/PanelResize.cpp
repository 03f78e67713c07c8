/*
 * Keeps one width for all displays and a height for each layout and display. useLayout() loads the
 * height, drag() changes the size in memory and stores it on the last report, and frame() turns it
 * into a screen rectangle.
 */
#include "PanelResize.h"

#include "PanelGeometry.h"
#include "UserDefaults.h"

PanelResize::PanelResize(UserDefaults& defaults)
    : m_defaults(defaults)
    , m_verticalHeights(defaults, PanelHeights::verticalKey)
    , m_horizontalHeights(defaults, PanelHeights::horizontalKey)
    , m_width(storedWidth(defaults)) {}

double PanelResize::storedWidth(const UserDefaults& defaults) {
    return defaults.value(widthKey).toDouble(280);
}

void PanelResize::useLayout(PanelLayout layout, const QString& displayKey) {
    m_layout = layout;
    m_height = heights().savedHeight(displayKey);
    m_start.reset();
}

QRect PanelResize::frame(const PanelDisplay& display, double primaryHeight) const {
    return PanelGeometry::screenFrame(display, primaryHeight, m_width, m_height, m_layout);
}

std::optional<QRect> PanelResize::drag(Edge edge, QSizeF delta, bool done, QSize windowSize,
                                       const PanelDisplay& display, double primaryHeight) {
    // A strip spans the display: only its height follows the pointer.
    const bool widens = edge != Edge::height && m_layout == PanelLayout::vertical;
    const bool heightens = edge != Edge::width;
    if (!widens && !heightens)
        return std::nullopt;
    // Each delta counts from this first size, not from the previous report: from a width of 280,
    // deltas of 10 and then 25 ask for 290 and then 305.
    if (!m_start)
        m_start = QSizeF(windowSize);
    if (widens)
        m_width = m_start->width() + delta.width();
    if (heightens)
        m_height = m_start->height() + delta.height();
    // The frame clamps the size; the panel keeps the clamped one.
    const QRect target = frame(display, primaryHeight);
    if (widens)
        m_width = target.width();
    if (heightens)
        m_height = target.height();
    // Only dimensions this edge changes are stored, after clamping. Clearing m_start lets the next
    // drag begin from a fresh size.
    if (done) {
        if (widens)
            m_defaults.setValue(widthKey, m_width);
        if (heightens)
            heights().save(target.height(), display.key);
        m_start.reset();
    }
    return target;
}

void PanelResize::resetHeight(const QString& displayKey) {
    heights().reset(displayKey);
    // An empty height makes frame() fall back to the layout's default.
    m_height.reset();
    m_start.reset();
}

#pragma once

#include "PanelDisplay.h"
#include "PanelLayout.h"
#include "PanelResize.h"

#include <QRect>
#include <QSizeF>

#include <optional>

class DisplaySource;
class PanelModel;
class PanelPresenter;
class UserDefaults;

// The panel's size and layout: the layout and height remembered for each display, the column's
// width, and the resize strips' drags and the layout picker applied to the open window at once.
class PanelSizing {
public:
    PanelSizing(PanelModel& model, UserDefaults& defaults, const DisplaySource& displays,
                PanelPresenter& presenter);

    double width() const { return m_resize.width(); }
    PanelLayout layout() const { return m_resize.layout(); }
    std::optional<double> height() const { return m_resize.height(); }
    bool dragging() const { return m_resize.dragging(); }

    // The panel's frame on `display` for the current width, layout and height, in global
    // coordinates, and the rectangle it grows from there.
    QRect frame(const PanelDisplay& display) const;
    QRect seed(const PanelDisplay& display) const;
    // Takes the layout and the height remembered for `display`, where the panel opens.
    void choose(const PanelDisplay& display);
    // The model's layout picker speaks of the display the panel is on, else the primary one.
    void offerLayout();

    // One report of a strip's drag; whether the window followed it.
    bool drag(PanelResize::Edge edge, QSizeF delta, bool done);
    void resetHeight();
    void changeLayout(PanelLayout layout);

private:
    using Layouts = PanelLayoutPreferences<UserDefaults>;

    double primaryHeight() const;
    // The display the panel is on, else the primary one; none without displays.
    std::optional<PanelDisplay> layoutDisplay() const;
    // Whether a resize may act: visible, settled, with its window and display.
    bool resizable() const;

    PanelModel& m_model;
    const DisplaySource& m_displays;
    PanelPresenter& m_presenter;
    PanelResize m_resize;
    Layouts m_layoutPreferences;
};

/*
 * Connects the stored layouts and sizes to the model and the open window. choose() loads a
 * display's layout and height before the panel opens there; drags, height resets and layout
 * changes then go through PanelResize, and the resulting frame is placed at once through the
 * presenter.
 */
#include "PanelSizing.h"

#include "PanelGeometry.h"
#include "PanelModel.h"
#include "PanelPlatform.h"
#include "PanelPresenter.h"
#include "UserDefaults.h"

PanelSizing::PanelSizing(PanelModel& model, UserDefaults& defaults, const DisplaySource& displays,
                         PanelPresenter& presenter)
    : m_model(model)
    , m_displays(displays)
    , m_presenter(presenter)
    , m_resize(defaults)
    , m_layoutPreferences(defaults) {}

double PanelSizing::primaryHeight() const {
    return PanelGeometry::primaryHeight(m_displays.displays());
}

QRect PanelSizing::frame(const PanelDisplay& display) const {
    return m_resize.frame(display, primaryHeight());
}

QRect PanelSizing::seed(const PanelDisplay& display) const {
    return PanelGeometry::screenSeed(frame(display), primaryHeight());
}

void PanelSizing::choose(const PanelDisplay& display) {
    const PanelLayout layout = m_layoutPreferences.layout(display.key);
    m_model.setLayout(layout);
    m_model.setLayoutScreenName(display.name);
    m_resize.useLayout(layout, display.key);
}

std::optional<PanelDisplay> PanelSizing::layoutDisplay() const {
    if (const std::optional<PanelDisplay> display = m_presenter.shownDisplay())
        return display;
    const QList<PanelDisplay> all = m_displays.displays();
    return all.isEmpty() ? std::nullopt : std::optional(all.constFirst());
}

// Updates only what the picker shows; m_resize keeps its layout, so the frame of an open panel
// does not change.
void PanelSizing::offerLayout() {
    if (const std::optional<PanelDisplay> display = layoutDisplay()) {
        m_model.setLayout(m_layoutPreferences.layout(display->key));
        m_model.setLayoutScreenName(display->name);
    }
}

// Callers rely on this test before they dereference shownDisplay(), which is empty once the
// display is disconnected. Opening and closing are excluded because their animation places the
// window itself.
bool PanelSizing::resizable() const {
    return m_presenter.visible() && !m_presenter.animating() && m_presenter.window() &&
           m_presenter.shownDisplay();
}

bool PanelSizing::drag(PanelResize::Edge edge, QSizeF delta, bool done) {
    if (!resizable())
        return false;
    const std::optional<QRect> target = m_resize.drag(edge, delta, done, m_presenter.frame().size(),
                                                      *m_presenter.shownDisplay(), primaryHeight());
    if (!target)
        return false;
    m_presenter.place(*target);
    return true;
}

void PanelSizing::resetHeight() {
    if (!resizable())
        return;
    const PanelDisplay display = *m_presenter.shownDisplay();
    m_resize.resetHeight(display.key);
    m_presenter.place(frame(display));
}

void PanelSizing::changeLayout(PanelLayout layout) {
    const std::optional<PanelDisplay> display = layoutDisplay();
    if (!display)
        return;
    m_layoutPreferences.save(layout, display->key);
    m_model.setLayout(layout);
    m_model.setLayoutScreenName(display->name);
    // The choice is saved even when the layout is already in use, but reloading it would end a
    // running drag and replace the current height.
    if (layout == m_resize.layout())
        return;
    m_resize.useLayout(layout, display->key);
    // Without a settled window only the stored state changes.
    if (resizable())
        m_presenter.place(frame(*display));
}

/*
 * Connects the panel's window with the pointer monitor. place remembers the window and sets its
 * frame; from then on moves become entered or left and releases may become clickedOutside, both
 * only while the window is visible. Positions and display sizes are asked for anew each time, so a
 * changed layout needs no extra step.
 */
#include "X11PanelWindow.h"

#include "PanelGeometry.h"
#include "X11PointerMonitor.h"

#include <QWindow>

X11PanelWindow::X11PanelWindow(std::shared_ptr<X11PointerMonitor> pointer,
                               const DisplaySource& displays, QObject* parent)
    : PanelWindowSurface(parent)
    , m_pointer(std::move(pointer))
    , m_displays(displays) {
    connect(m_pointer.get(), &X11PointerMonitor::moved, this, &X11PanelWindow::moved);
    connect(m_pointer.get(), &X11PointerMonitor::released, this, &X11PanelWindow::released);
}

std::optional<PanelDisplay>
X11PanelWindow::summonDisplay(const QList<PanelDisplay>& displays) const {
    return PanelGeometry::displayUnder(displays, m_pointer->position());
}

void X11PanelWindow::place(QWindow& window, const QRect& frame, const PanelDisplay&) {
    m_window = &window;
    window.setGeometry(frame);
}

std::optional<bool> X11PanelWindow::pointerWithin(const QRect& frame) const {
    return PanelGeometry::pointerIn(frame, m_pointer->position(), primaryHeight());
}

bool X11PanelWindow::shown() const {
    // m_window is null before the first place and, being a QPointer, again once the window is
    // destroyed.
    return m_window && m_window->isVisible();
}

double X11PanelWindow::primaryHeight() const {
    return PanelGeometry::primaryHeight(m_displays.displays());
}

void X11PanelWindow::moved(QPoint position) {
    if (!shown())
        return;
    if (PanelGeometry::pointerIn(m_window->geometry(), position, primaryHeight()))
        emit entered();
    else
        emit left();
}

// Judged on the next turn of the event loop, with the place of the release, so a click that also
// reaches the panel is handled there first.
void X11PanelWindow::released(QPoint position) {
    if (!shown())
        return;
    QMetaObject::invokeMethod(
        this,
        [this, position] {
            // Checked again because the panel may have closed or moved since the release was
            // queued. A window at x 100, 300 wide, contains x 100 to 399.
            if (shown() && !m_window->geometry().contains(position))
                emit clickedOutside();
        },
        Qt::QueuedConnection);
}

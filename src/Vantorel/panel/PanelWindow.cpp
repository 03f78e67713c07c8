/*
 * Owns the panel view, keeps it at the window's size and looks at clicks and keys before the view
 * does. Size changes arrive twice, through layOut() and later through resizeEvent().
 */
#include "PanelWindow.h"

#include "PanelViewHost.h"

#include <QKeyEvent>
#include <QQuickItem>

PanelWindow::PanelWindow(PanelWindowPolicy policy, bool composited)
    : policy(policy)
    , m_composited(composited) {
    // The alpha channel has to be requested before the native window is created, when the surface
    // format is fixed.
    if (composited) {
        QSurfaceFormat format = this->format();
        format.setAlphaBufferSize(8);
        setFormat(format);
        setColor(Qt::transparent);
    }
}

// The view goes before the window it draws into.
PanelWindow::~PanelWindow() {
    unmountContent();
}

void PanelWindow::mountContent(PanelViewHost& views, PanelModel& model) {
    if (m_content)
        return;
    m_content = views.create(model, m_composited);
    // A view that could not be created leaves the window empty, and the sizing methods then skip
    // it.
    if (!m_content)
        return;
    m_content->setParentItem(contentItem());
    m_content->setSize(size());
}

void PanelWindow::unmountContent() {
    m_content.reset();
}

void PanelWindow::layOut(QSize size) {
    if (m_content)
        m_content->setSize(size);
}

void PanelWindow::resizeEvent(QResizeEvent* event) {
    QQuickWindow::resizeEvent(event);
    if (m_content)
        m_content->setSize(size());
}

void PanelWindow::mousePressEvent(QMouseEvent* event) {
    if (!policy.alwaysOnTop && onActivateClick)
        onActivateClick();
    QQuickWindow::mousePressEvent(event);
}

void PanelWindow::keyPressEvent(QKeyEvent* event) {
    // Escape is consumed even without a callback, so the view never receives it.
    if (event->key() == Qt::Key_Escape) {
        if (onEscape)
            onEscape();
        event->accept();
        return;
    }
    QQuickWindow::keyPressEvent(event);
}

/*
 * Hosts the panel's QML view in a window and passes Escape and activating clicks to callbacks. The
 * view is created by mountContent, follows the window's size and is destroyed by unmountContent,
 * after which it can be mounted again.
 */
#include "PanelWindow.h"

#include "Logging.h"
#include "PanelModel.h"

#include <QKeyEvent>
#include <QQmlComponent>
#include <QQuickItem>

PanelWindow::PanelWindow(PanelWindowPolicy policy, bool composited)
    : policy(policy)
    , m_composited(composited) {
    if (composited) {
        // The alpha channel has to be requested before the native window exists; a later format
        // change would not reach it.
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

void PanelWindow::mountContent(QQmlComponent& component, PanelModel& model) {
    // A second mount keeps the existing view, along with the model it was given.
    if (m_content)
        return;
    std::unique_ptr<QObject> created(component.createWithInitialProperties(
        {{QStringLiteral("model"), QVariant::fromValue<QObject*>(&model)},
         {QStringLiteral("composited"), m_composited}}));
    // Until the cast succeeds, created owns the object, so a root that is not an item is deleted
    // on return.
    auto* item = qobject_cast<QQuickItem*>(created.get());
    if (!item) {
        qCCritical(logPanel, "The panel view could not be created: %s",
                   qUtf8Printable(component.errorString()));
        return;
    }
    created.release();
    m_content.reset(item);
    item->setParentItem(contentItem());
    item->setSize(size());
}

void PanelWindow::unmountContent() {
    m_content.reset();
}

void PanelWindow::setFrame(const QRect& frame) {
    setGeometry(frame);
    // Sizes the view at once instead of waiting for the resize event.
    if (m_content)
        m_content->setSize(frame.size());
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
    if (event->key() == Qt::Key_Escape) {
        if (onEscape)
            onEscape();
        // Escape ends here even without a callback, so the view's items never receive it.
        event->accept();
        return;
    }
    QQuickWindow::keyPressEvent(event);
}

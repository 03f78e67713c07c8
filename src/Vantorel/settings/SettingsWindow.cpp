/*
 * Hosts the QML settings view and filters its input: keys go to the recorder, then to the window's
 * shortcuts, then to the view. Closing is reported through onClose once Qt has handled the event.
 */
#include "SettingsWindow.h"

#include "Logging.h"
#include "PanelModel.h"
#include "PlaceSearch.h"
#include "ShortcutRecorder.h"
#include "ViewEngine.h"

#include <QKeyEvent>

SettingsWindow::SettingsWindow(PanelModel& model, ShortcutRecorder& recorder, PlaceSearch& places) {
    setTitle(QStringLiteral("Vantorel Settings"));
    // Above the panel, which drops to the normal level while Settings is open.
    setFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
             Qt::WindowStaysOnTopHint);
    // Equal minimum and maximum widths leave only the height adjustable, from 320 up.
    setMinimumSize(QSize(fixedWidth, 320));
    setMaximumWidth(fixedWidth);
    resize(fixedWidth, startHeight);
    ViewEngine::prepare(*engine());
    setResizeMode(QQuickView::SizeRootObjectToView);
    // Must precede setSource, which creates the root object with these properties.
    setInitialProperties({{QStringLiteral("model"), QVariant::fromValue(&model)},
                          {QStringLiteral("recorder"), QVariant::fromValue(&recorder)},
                          {QStringLiteral("places"), QVariant::fromValue(&places)}});
    setSource(QUrl(QStringLiteral("qrc:/Vantorel/SettingsView.qml")));
    if (status() == QQuickView::Error) {
        for (const QQmlError& error : errors())
            qCWarning(logSettings) << error.toString();
    }
}

SettingsWindow::~SettingsWindow() = default;

bool SettingsWindow::event(QEvent* event) {
    // The base class goes first so that isAccepted() shows whether the close went through.
    const bool handled = QQuickView::event(event);
    if (event->type() == QEvent::Close && event->isAccepted() && onClose)
        onClose();
    return handled;
}

void SettingsWindow::keyPressEvent(QKeyEvent* event) {
    if (recordKey && recordKey(*event)) {
        event->accept();
        return;
    }
    // The comparison is exact: Ctrl+Shift+W does not close the window and goes on to the view.
    if (event->modifiers() == Qt::ControlModifier && event->key() == Qt::Key_W) {
        close();
        return;
    }
    if (event->modifiers() == Qt::ControlModifier && event->key() == Qt::Key_Q) {
        if (onQuit)
            onQuit();
        return;
    }
    QQuickView::keyPressEvent(event);
}

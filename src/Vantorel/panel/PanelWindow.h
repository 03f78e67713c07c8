#pragma once

#include "PanelWindowPolicy.h"

#include <QQuickWindow>

#include <functional>
#include <memory>

class PanelModel;
class PanelViewHost;
class QQuickItem;

// The borderless window that holds the panel view while the panel is shown. The window system
// places it where the controller says; the view always fills it.
class PanelWindow : public QQuickWindow {
    Q_OBJECT
public:
    // `composited`: whether translucent pixels show what lies behind the window.
    PanelWindow(PanelWindowPolicy policy, bool composited);
    ~PanelWindow() override;

    // Escape, or the standard cancel key, pressed while the panel has the keyboard focus.
    std::function<void()> onEscape;
    // A mouse button went down in the panel while clicks may give it the focus; runs before the
    // click reaches the view.
    std::function<void()> onActivateClick;
    PanelWindowPolicy policy;

    // Creates the view from the host unless it is already there.
    void mountContent(PanelViewHost& views, PanelModel& model);
    // Destroys the view tree.
    void unmountContent();
    QQuickItem* content() const { return m_content.get(); }
    // Lays the view out for the window's new size at once, without waiting for the window system
    // to confirm it.
    void layOut(QSize size);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool m_composited;
    std::unique_ptr<QQuickItem> m_content;
};

#pragma once

#include "PlatformLayer.h"

#include "PanelPlatform.h"

#include <QAbstractNativeEventFilter>

#include <xcb/xcb_ewmh.h>

#include <memory>

// Other programs' windows and the focus through the window manager's EWMH properties, and the
// panel window's treatment by the window manager, on the application's X connection.
class X11WindowSystem : public WindowSystem, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    explicit X11WindowSystem(QObject* parent = nullptr);
    ~X11WindowSystem() override;

    // False when Qt does not run on X11; every query then answers none or false.
    bool available() const { return m_ewmh != nullptr; }

    std::optional<qint32> activePid() const override;
    void activate(qint32 pid) override;
    std::optional<bool> isFullScreen(const QRect& displayFrame) const override;
    // A compositing manager owns the _NET_WM_CM_S0 selection while it runs.
    bool composited() const override;
    void applyLevel(QWindow& window, PanelWindowPolicy::Level level) override;
    void orderFront(QWindow& window) override;

    // The Qt window flags of each level.
    static Qt::WindowFlags flags(PanelWindowPolicy::Level level);

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    xcb_window_t activeWindow() const;
    std::optional<qint32> pid(xcb_window_t window) const;
    std::optional<QRect> frame(xcb_window_t window) const;
    bool hasState(xcb_window_t window, xcb_atom_t state) const;
    void prepareForMapping(QWindow& window);
    void activeWindowChanged();

    std::unique_ptr<xcb_ewmh_connection_t> m_ewmh;
    xcb_window_t m_root = XCB_NONE;
    xcb_atom_t m_compositorSelection = XCB_ATOM_NONE;
    std::optional<qint32> m_activePid;
};

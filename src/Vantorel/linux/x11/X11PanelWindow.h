#pragma once

#include "PlatformLayer.h"

#include "PanelPlatform.h"

#include <QPointer>

#include <memory>

class X11PointerMonitor;

// The panel's window on X11: placed by its geometry, which the window manager keeps as given, and
// met by the pointer over the whole desktop, each move and each click judged against the window's
// frame as it is at that moment.
class X11PanelWindow : public PanelWindowSurface {
    Q_OBJECT
public:
    X11PanelWindow(std::shared_ptr<X11PointerMonitor> pointer, const DisplaySource& displays,
                   QObject* parent = nullptr);

    // The display under the pointer.
    std::optional<PanelDisplay> summonDisplay(const QList<PanelDisplay>& displays) const override;
    void place(QWindow& window, const QRect& frame, const PanelDisplay& display) override;
    // Always answers, with a round trip to the server.
    std::optional<bool> pointerWithin(const QRect& frame) const override;

private:
    bool shown() const;
    double primaryHeight() const;
    void moved(QPoint position);
    void released(QPoint position);

    std::shared_ptr<X11PointerMonitor> m_pointer;
    const DisplaySource& m_displays;
    QPointer<QWindow> m_window;
};

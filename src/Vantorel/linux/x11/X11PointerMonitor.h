#pragma once

#include "PlatformLayer.h"

#include "X11RawInput.h"

#include <QElapsedTimer>
#include <QPoint>
#include <QTimer>

#include <optional>

// The pointer over the whole desktop, whichever program's window it is over, from the raw input
// events of XInput 2.1 on a connection of its own. Raw events carry no position, so it is queried
// from the server, at most once per frame interval however fast the mouse reports; a still mouse
// sends nothing and wakes nothing.
class X11PointerMonitor : public QObject {
    Q_OBJECT
public:
    // Opens its connection to the display the DISPLAY variable names, as Qt does.
    explicit X11PointerMonitor(QObject* parent = nullptr);

    // False when there is no X server or it lacks XInput 2.1; the monitor then reports nothing.
    bool available() const { return m_selected; }
    // Where the pointer is now (one round trip).
    QPoint position() const;

    static constexpr std::chrono::milliseconds interval{16};

signals:
    // The pointer moved or dragged; `position` is where it is now.
    void moved(QPoint position);
    // A mouse button was released; `position` is where the pointer was at that moment.
    void released(QPoint position);

private:
    void handle(const xcb_ge_generic_event_t& event);
    void report();
    std::optional<QPoint> query() const;

    X11RawInput m_input;
    bool m_selected = false;
    QTimer m_pending;
    QElapsedTimer m_sinceQuery;
};

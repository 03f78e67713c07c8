/*
 * Reports pointer moves and button releases on the whole desktop. Raw events only signal that
 * something happened; the place is asked from the server by query. Motion is gathered behind a
 * single-shot timer, while a release is reported at once and takes a waiting move with it, so
 * m_pending and m_sinceQuery together limit how often motion leads to a round trip.
 */
#include "X11PointerMonitor.h"

#include "X11Support.h"

#include <QCursor>

#include <xcb/xinput.h>

namespace {

// Buttons 4 to 7 are the wheel's steps, not clicks.
bool isWheel(quint32 button) {
    return button >= 4 && button <= 7;
}

} // namespace

X11PointerMonitor::X11PointerMonitor(QObject* parent)
    : QObject(parent)
    , m_input("pointer monitor", [this](const xcb_ge_generic_event_t& event) { handle(event); }) {
    m_pending.setSingleShot(true);
    m_pending.setTimerType(Qt::PreciseTimer);
    connect(&m_pending, &QTimer::timeout, this, &X11PointerMonitor::report);
    m_selected = m_input.select(XCB_INPUT_XI_EVENT_MASK_RAW_MOTION |
                                XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_RELEASE);
    m_sinceQuery.start();
}

QPoint X11PointerMonitor::position() const {
    // Qt's cursor position stands in when events could not be selected or the server did not
    // answer.
    return query().value_or(QCursor::pos());
}

std::optional<QPoint> X11PointerMonitor::query() const {
    if (!m_selected)
        return std::nullopt;
    xcb_connection_t* connection = m_input.connection();
    const X11Support::Reply<xcb_query_pointer_reply_t> reply(xcb_query_pointer_reply(
        connection, xcb_query_pointer(connection, m_input.root()), nullptr));
    if (!reply)
        return std::nullopt;
    // The server answers in its own pixels; the rest of the program receives Qt's logical
    // coordinates.
    return X11Support::logicalPoint(QPoint(reply->root_x, reply->root_y));
}

void X11PointerMonitor::handle(const xcb_ge_generic_event_t& event) {
    if (event.event_type == XCB_INPUT_RAW_MOTION) {
        // The first motion of a burst starts the timer and later ones find it running.
        if (!m_pending.isActive()) {
            const auto since = std::chrono::milliseconds(m_sinceQuery.elapsed());
            // A query 5 ms ago leaves interval less 5 ms to wait; one older than interval gives a
            // negative value, raised to 0 so the report follows on the next turn.
            m_pending.start(std::max(interval - since, std::chrono::milliseconds(0)));
        }
    } else if (event.event_type == XCB_INPUT_RAW_BUTTON_RELEASE) {
        const auto& release = reinterpret_cast<const xcb_input_raw_button_release_event_t&>(event);
        if (isWheel(release.detail))
            return;
        // A move still waiting is reported first, at the place of the release.
        const bool moving = m_pending.isActive();
        // Stopped before the query, so the waiting move is not reported a second time by the
        // timer.
        m_pending.stop();
        const std::optional<QPoint> position = query();
        m_sinceQuery.restart();
        if (!position)
            return;
        if (moving)
            emit moved(*position);
        emit released(*position);
    }
}

void X11PointerMonitor::report() {
    const std::optional<QPoint> position = query();
    m_sinceQuery.restart();
    if (position)
        emit moved(*position);
    // Events that came in while waiting for the answer sit in xcb's queue, where the socket
    // notifier does not see them.
    m_input.readEvents();
}

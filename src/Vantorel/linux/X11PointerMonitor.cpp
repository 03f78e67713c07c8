/*
 * Turns raw mouse motion and button releases into desktop positions. Raw motion only arms a
 * single-shot timer; when it fires, the pointer is queried once and the move is reported, however
 * many motions came in meanwhile. A button release skips the wait, queries at once and flushes a
 * pending move ahead of itself. Both paths restart the same clock, which spaces the next motion
 * query. The socket notifier exists only after the whole setup has succeeded, so a null notifier
 * means there is nothing to query.
 */
#include "X11PointerMonitor.h"

#include "Logging.h"
#include "X11Support.h"

#include <QCursor>
#include <QSocketNotifier>

#include <xcb/xinput.h>

namespace {

// Buttons 4 to 7 are the wheel's steps, not clicks.
bool isWheel(quint32 button) {
    return button >= 4 && button <= 7;
}

} // namespace

X11PointerMonitor::X11PointerMonitor(QObject* parent)
    : PointerMonitor(parent) {
    m_pending.setSingleShot(true);
    m_pending.setTimerType(Qt::PreciseTimer);
    connect(&m_pending, &QTimer::timeout, this, &X11PointerMonitor::report);

    // xcb_connect() returns a connection object even on failure, so the error has to be asked for,
    // and the destructor can disconnect in either case.
    m_connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(m_connection)) {
        qCWarning(logDesktop) << "No X server for the pointer monitor";
        return;
    }
    m_root = X11Support::rootWindow(m_connection);
    const xcb_query_extension_reply_t* input = xcb_get_extension_data(m_connection, &xcb_input_id);
    if (!input || !input->present) {
        qCWarning(logDesktop) << "The X server has no XInput extension";
        return;
    }
    // With 2.0 raw events stop while another program grabs the pointer.
    const X11Support::Reply<xcb_input_xi_query_version_reply_t> version(
        xcb_input_xi_query_version_reply(m_connection,
                                         xcb_input_xi_query_version(m_connection, 2, 2), nullptr));
    // 2.0 is refused; 2.1, 2.2 and any later major version pass.
    if (!version || version->major_version < 2 ||
        (version->major_version == 2 && version->minor_version < 1)) {
        qCWarning(logDesktop) << "The X server lacks XInput 2.1";
        return;
    }
    m_inputOpcode = input->major_opcode;
    // The request expects the mask words right behind the head, hence one struct for both; the 1
    // is the number of 32-bit words that follow.
    struct {
        xcb_input_event_mask_t head;
        quint32 bits;
    } mask = {{XCB_INPUT_DEVICE_ALL_MASTER, 1},
              XCB_INPUT_XI_EVENT_MASK_RAW_MOTION | XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_RELEASE};
    // The checked form waits for the server's verdict, so a refusal is known before the notifier
    // is created.
    const X11Support::Reply<xcb_generic_error_t> error(xcb_request_check(
        m_connection, xcb_input_xi_select_events_checked(m_connection, m_root, 1, &mask.head)));
    if (error) {
        qCWarning(logDesktop) << "Could not select raw pointer events:" << error->error_code;
        return;
    }
    m_notifier =
        new QSocketNotifier(xcb_get_file_descriptor(m_connection), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &X11PointerMonitor::readEvents);
    // The clock must run before the first motion, which reads its elapsed time.
    m_sinceQuery.start();
}

X11PointerMonitor::~X11PointerMonitor() {
    // The notifier goes first, since disconnecting closes the descriptor it listens on.
    delete m_notifier;
    xcb_disconnect(m_connection);
}

QPoint X11PointerMonitor::position() const {
    // Qt's own cursor position stands in when the server gives no answer.
    return query().value_or(QCursor::pos());
}

std::optional<QPoint> X11PointerMonitor::query() const {
    if (!m_notifier)
        return std::nullopt;
    const X11Support::Reply<xcb_query_pointer_reply_t> reply(
        xcb_query_pointer_reply(m_connection, xcb_query_pointer(m_connection, m_root), nullptr));
    if (!reply)
        return std::nullopt;
    return X11Support::logicalPoint(QPoint(reply->root_x, reply->root_y));
}

void X11PointerMonitor::readEvents() {
    // One wake-up can stand for several events, so the queue is emptied each time.
    while (const X11Support::Reply<xcb_generic_event_t> event{xcb_poll_for_event(m_connection)})
        handle(*event);
    if (xcb_connection_has_error(m_connection)) {
        // A broken socket stays readable, so the notifier would otherwise fire without end.
        m_notifier->setEnabled(false);
        m_pending.stop();
        // When the server itself went away, Qt's connection says so and ends the program; a
        // line of ours would only repeat it.
        if (X11Support::serverReachable())
            qCWarning(logDesktop) << "Lost the pointer monitor's X connection";
    }
}

void X11PointerMonitor::handle(const xcb_generic_event_t& event) {
    // The top bit only marks events sent by another client; the rest is the type.
    if ((event.response_type & ~0x80) != XCB_GE_GENERIC)
        return;
    const auto& generic = reinterpret_cast<const xcb_ge_generic_event_t&>(event);
    if (generic.extension != m_inputOpcode)
        return;
    if (generic.event_type == XCB_INPUT_RAW_MOTION) {
        // While the timer runs, further motions add nothing, as the query will see the latest
        // place anyway.
        if (!m_pending.isActive()) {
            const auto since = std::chrono::milliseconds(m_sinceQuery.elapsed());
            // With 5 ms since the last query the timer waits 11 ms; after 40 ms the difference is
            // negative and is raised to 0, so it fires on the next pass of the event loop.
            m_pending.start(std::max(interval - since, std::chrono::milliseconds(0)));
        }
    } else if (generic.event_type == XCB_INPUT_RAW_BUTTON_RELEASE) {
        const auto& release = reinterpret_cast<const xcb_input_raw_button_release_event_t&>(event);
        if (isWheel(release.detail))
            return;
        // A move still waiting is reported first, at the place of the release.
        const bool moving = m_pending.isActive();
        // Stopped so that the move reported below is not reported again by the timer.
        m_pending.stop();
        const std::optional<QPoint> position = query();
        // Restarted even when the query failed, so failures are spaced like answers.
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
    // Must precede readEvents(): a motion handled there measures from this query and waits its
    // full interval.
    m_sinceQuery.restart();
    if (position)
        emit moved(*position);
    // Events that came in while waiting for the answer sit in xcb's queue, where the socket
    // notifier does not see them.
    readEvents();
}

/*
 * Opens a separate X connection, checks that its server speaks XInput 2.1 or later, and passes the
 * extension's events arriving there to the handler. The notifier doubles as the mark of success:
 * the constructor creates it last, so each early return leaves it null, and selecting or reading
 * then does nothing. Once a mask is selected, the event loop calls readEvents whenever the socket
 * has data.
 */
#include "X11RawInput.h"

#include "Logging.h"
#include "X11Support.h"

#include <QSocketNotifier>

#include <xcb/xinput.h>

X11RawInput::X11RawInput(const char* what, Handler handler, QObject* parent)
    : QObject(parent)
    , m_what(what)
    , m_handler(std::move(handler)) {
    m_connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(m_connection)) {
        qCWarning(logDesktop) << "No X server for the" << m_what;
        return;
    }
    m_root = X11Support::rootWindow(m_connection);
    const xcb_query_extension_reply_t* input = xcb_get_extension_data(m_connection, &xcb_input_id);
    if (!input || !input->present) {
        qCWarning(logDesktop) << "The X server has no XInput extension";
        return;
    }
    // With 2.0 raw events stop while another program grabs the device.
    const X11Support::Reply<xcb_input_xi_query_version_reply_t> version(
        xcb_input_xi_query_version_reply(m_connection,
                                         xcb_input_xi_query_version(m_connection, 2, 2), nullptr));
    // A null reply is refused before it is dereferenced; 2.0 fails the minor test, while 2.1 and
    // 2.2 pass.
    if (!version || version->major_version < 2 ||
        (version->major_version == 2 && version->minor_version < 1)) {
        qCWarning(logDesktop) << "The X server lacks XInput 2.1";
        return;
    }
    m_inputOpcode = input->major_opcode;
    m_notifier =
        new QSocketNotifier(xcb_get_file_descriptor(m_connection), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &X11RawInput::readEvents);
}

X11RawInput::~X11RawInput() {
    // The notifier watches the connection's descriptor, so it goes before xcb_disconnect closes
    // that descriptor.
    delete m_notifier;
    xcb_disconnect(m_connection);
}

bool X11RawInput::select(quint32 mask) {
    if (!m_notifier)
        return false;
    // The request expects the mask words directly behind the header; the 1 counts one 32-bit word.
    struct {
        xcb_input_event_mask_t head;
        quint32 bits;
    } selection = {{XCB_INPUT_DEVICE_ALL_MASTER, 1}, mask};
    const X11Support::Reply<xcb_generic_error_t> error(
        xcb_request_check(m_connection, xcb_input_xi_select_events_checked(m_connection, m_root, 1,
                                                                           &selection.head)));
    if (error)
        qCWarning(logDesktop) << "Could not select raw events for the" << m_what << "X error"
                              << error->error_code;
    return !error;
}

void X11RawInput::readEvents() {
    if (!m_notifier)
        return;
    while (const X11Support::Reply<xcb_generic_event_t> event{xcb_poll_for_event(m_connection)}) {
        // The top bit marks events another client sent with SendEvent, so it is masked off before
        // the type is compared.
        if ((event->response_type & ~0x80) != XCB_GE_GENERIC)
            continue;
        const auto& generic = reinterpret_cast<const xcb_ge_generic_event_t&>(*event);
        if (generic.extension == m_inputOpcode)
            m_handler(generic);
    }
    // A broken socket can stay readable and wake the notifier again and again, so it is switched
    // off; the isEnabled test keeps the report to one.
    if (xcb_connection_has_error(m_connection) && m_notifier->isEnabled()) {
        X11Support::reportLostConnection(m_what);
        m_notifier->setEnabled(false);
    }
}

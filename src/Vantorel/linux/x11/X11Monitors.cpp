/*
 * Keeps a table of monitor names and frames in step with the X server. The constructor checks for
 * RandR 1.5, selects the change events, reads the monitors once and then lets a socket notifier
 * drive readEvents, which reads them again after an announcement and emits changed only if the
 * table differs.
 */
#include "X11Monitors.h"

#include "X11Support.h"

#include <QSocketNotifier>

#include <xcb/randr.h>

X11Monitors::X11Monitors(QObject* parent)
    : MonitorFrames(parent) {
    m_connection = xcb_connect(nullptr, nullptr);
    // xcb_connect returns an object even on failure, and the destructor has to disconnect that one
    // too. On this early return m_notifier stays null and the table empty.
    if (xcb_connection_has_error(m_connection))
        return;
    m_root = X11Support::rootWindow(m_connection);
    // This reply belongs to xcb's own cache and must not be freed, unlike the ones wrapped in
    // Reply.
    const xcb_query_extension_reply_t* randr = xcb_get_extension_data(m_connection, &xcb_randr_id);
    const X11Support::Reply<xcb_randr_query_version_reply_t> version(
        randr && randr->present
            ? xcb_randr_query_version_reply(m_connection,
                                            xcb_randr_query_version(m_connection, 1, 5), nullptr)
            : nullptr);
    // Monitors came with RandR 1.5; before, Qt's screens follow the CRTCs themselves.
    if (!version || version->major_version < 1 ||
        (version->major_version == 1 && version->minor_version < 5))
        return;
    m_randrEvents = randr->first_event;
    // A monitor set by a client arrives as the root window's ConfigureNotify; outputs and CRTCs
    // as RandR's own notifications.
    const uint32_t structure = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    // The server keeps an event mask per client, so this selection does not disturb the one Qt has
    // on the root window.
    xcb_change_window_attributes(m_connection, m_root, XCB_CW_EVENT_MASK, &structure);
    xcb_randr_select_input(m_connection, m_root,
                           XCB_RANDR_NOTIFY_MASK_SCREEN_CHANGE |
                               XCB_RANDR_NOTIFY_MASK_OUTPUT_CHANGE |
                               XCB_RANDR_NOTIFY_MASK_CRTC_CHANGE);
    readMonitors();
    m_notifier =
        new QSocketNotifier(xcb_get_file_descriptor(m_connection), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &X11Monitors::readEvents);
}

X11Monitors::~X11Monitors() {
    // The notifier goes first, because disconnecting closes the descriptor it listens on.
    delete m_notifier;
    xcb_disconnect(m_connection);
}

void X11Monitors::readEvents() {
    bool announced = false;
    // The queue is emptied before anything is read again, so a burst of notifications costs one
    // reading.
    while (const X11Support::Reply<xcb_generic_event_t> event{xcb_poll_for_event(m_connection)}) {
        const quint8 type = event->response_type & ~0x80;
        announced = announced || type == XCB_CONFIGURE_NOTIFY ||
                    type == m_randrEvents + XCB_RANDR_SCREEN_CHANGE_NOTIFY ||
                    type == m_randrEvents + XCB_RANDR_NOTIFY;
    }
    if (xcb_connection_has_error(m_connection)) {
        X11Support::reportLostConnection("display monitor");
        // A broken socket stays readable and would activate the notifier endlessly. The last known
        // frames are kept.
        m_notifier->setEnabled(false);
        return;
    }
    if (announced && readMonitors())
        emit changed();
}

bool X11Monitors::readMonitors() {
    const X11Support::Reply<xcb_randr_get_monitors_reply_t> reply(xcb_randr_get_monitors_reply(
        m_connection, xcb_randr_get_monitors(m_connection, m_root, 1), nullptr));
    // A failed request counts as no change and leaves the previous frames in place.
    if (!reply)
        return false;
    QHash<QString, QRect> monitors;
    for (auto it = xcb_randr_get_monitors_monitors_iterator(reply.get()); it.rem;
         xcb_randr_monitor_info_next(&it)) {
        const X11Support::Reply<xcb_get_atom_name_reply_t> name(xcb_get_atom_name_reply(
            m_connection, xcb_get_atom_name(m_connection, it.data->name), nullptr));
        if (!name)
            continue;
        monitors.insert(QString::fromLatin1(xcb_get_atom_name_name(name.get()),
                                            xcb_get_atom_name_name_length(name.get())),
                        QRect(it.data->x, it.data->y, it.data->width, it.data->height));
    }
    if (monitors == m_monitors)
        return false;
    m_monitors = monitors;
    return true;
}

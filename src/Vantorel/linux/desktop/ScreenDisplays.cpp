#include "ScreenDisplays.h"

#include "Logging.h"
#include "X11Support.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSocketNotifier>

#include <xcb/randr.h>

#include <cmath>

ScreenDisplays::ScreenDisplays(QObject* parent)
    : DisplaySource(parent) {
    for (QScreen* screen : QGuiApplication::screens())
        watch(screen);
    connect(qGuiApp, &QGuiApplication::screenAdded, this, [this](QScreen* screen) {
        watch(screen);
        emit changed();
    });
    connect(qGuiApp, &QGuiApplication::screenRemoved, this, &DisplaySource::changed);
    connect(qGuiApp, &QGuiApplication::primaryScreenChanged, this, &DisplaySource::changed);
    if (X11Support::connection())
        followMonitors();
}

ScreenDisplays::~ScreenDisplays() {
    delete m_notifier;
    if (m_connection)
        xcb_disconnect(m_connection);
}

void ScreenDisplays::watch(QScreen* screen) {
    connect(screen, &QScreen::geometryChanged, this, &DisplaySource::changed);
    connect(screen, &QScreen::availableGeometryChanged, this, &DisplaySource::changed);
}

void ScreenDisplays::followMonitors() {
    m_connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(m_connection))
        return;
    m_root = X11Support::rootWindow(m_connection);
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
    xcb_change_window_attributes(m_connection, m_root, XCB_CW_EVENT_MASK, &structure);
    xcb_randr_select_input(m_connection, m_root,
                           XCB_RANDR_NOTIFY_MASK_SCREEN_CHANGE |
                               XCB_RANDR_NOTIFY_MASK_OUTPUT_CHANGE |
                               XCB_RANDR_NOTIFY_MASK_CRTC_CHANGE);
    readMonitors();
    m_notifier =
        new QSocketNotifier(xcb_get_file_descriptor(m_connection), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &ScreenDisplays::readEvents);
}

void ScreenDisplays::readEvents() {
    bool announced = false;
    while (const X11Support::Reply<xcb_generic_event_t> event{xcb_poll_for_event(m_connection)}) {
        const quint8 type = event->response_type & ~0x80;
        announced = announced || type == XCB_CONFIGURE_NOTIFY ||
                    type == m_randrEvents + XCB_RANDR_SCREEN_CHANGE_NOTIFY ||
                    type == m_randrEvents + XCB_RANDR_NOTIFY;
    }
    if (xcb_connection_has_error(m_connection)) {
        X11Support::reportLostConnection("display monitor");
        m_notifier->setEnabled(false);
        return;
    }
    if (announced && readMonitors())
        emit changed();
}

bool ScreenDisplays::readMonitors() {
    const X11Support::Reply<xcb_randr_get_monitors_reply_t> reply(xcb_randr_get_monitors_reply(
        m_connection, xcb_randr_get_monitors(m_connection, m_root, 1), nullptr));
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

QList<PanelDisplay> ScreenDisplays::displays() const {
    QList<PanelDisplay> all;
    QScreen* primary = QGuiApplication::primaryScreen();
    if (primary)
        all.append(withMonitorFrame(*primary));
    for (QScreen* screen : QGuiApplication::screens()) {
        if (screen != primary)
            all.append(withMonitorFrame(*screen));
    }
    return all;
}

PanelDisplay ScreenDisplays::withMonitorFrame(const QScreen& screen) const {
    PanelDisplay shown = display(screen);
    const auto monitor = m_monitors.constFind(screen.name());
    if (monitor == m_monitors.constEnd())
        return shown;
    // Qt keeps a screen's origin in device pixels and scales its size.
    const double ratio = screen.devicePixelRatio();
    const QRect frame(monitor->topLeft(), QSize(int(std::lround(monitor->width() / ratio)),
                                                int(std::lround(monitor->height() / ratio))));
    if (frame == shown.frame)
        return shown;
    const QMargins covered(shown.visibleFrame.left() - shown.frame.left(),
                           shown.visibleFrame.top() - shown.frame.top(),
                           shown.frame.right() - shown.visibleFrame.right(),
                           shown.frame.bottom() - shown.visibleFrame.bottom());
    shown.frame = frame;
    shown.visibleFrame = frame.marginsRemoved(covered);
    return shown;
}

PanelDisplay ScreenDisplays::display(const QScreen& screen) {
    const QString key =
        screen.serialNumber().isEmpty()
            ? QStringLiteral("display-") + screen.name()
            : QStringList{screen.manufacturer(), screen.model(), screen.serialNumber()}.join(u'/');
    return PanelDisplay{key, screen.model().isEmpty() ? screen.name() : screen.model(),
                        screen.geometry(), screen.availableGeometry()};
}

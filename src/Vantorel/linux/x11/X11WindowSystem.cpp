#include "X11WindowSystem.h"

#include "Logging.h"
#include "X11Support.h"

#include <QCoreApplication>
#include <QVariant>
#include <QWindow>

#include <algorithm>

namespace {

// "On every desktop" for _NET_WM_DESKTOP.
constexpr quint32 allDesktops = 0xFFFFFFFF;
// The share of a display a window must cover to count as full-screen on it.
constexpr double fullScreenShare = 0.95;

qint64 area(const QRect& rect) {
    return rect.isEmpty() ? 0 : qint64(rect.width()) * rect.height();
}

} // namespace

X11WindowSystem::X11WindowSystem(QObject* parent)
    : WindowSystem(parent) {
    xcb_connection_t* connection = X11Support::connection();
    if (!connection)
        return;
    m_ewmh = std::make_unique<xcb_ewmh_connection_t>();
    xcb_intern_atom_cookie_t* cookies = xcb_ewmh_init_atoms(connection, m_ewmh.get());
    if (!xcb_ewmh_init_atoms_replies(m_ewmh.get(), cookies, nullptr)) {
        qCWarning(logDesktop) << "Could not read the window manager's atoms";
        m_ewmh.reset();
        return;
    }
    m_root = X11Support::rootWindow(connection);
    m_compositorSelection = X11Support::atom(connection, "_NET_WM_CM_S0");
    // Follow _NET_ACTIVE_WINDOW; the root's event mask is per client, so keep what Qt selected.
    const X11Support::Reply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, m_root),
                                        nullptr));
    const quint32 mask =
        (attributes ? attributes->your_event_mask : 0) | XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(connection, m_root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection);
    m_activePid = activePid();
    QCoreApplication::instance()->installNativeEventFilter(this);
}

X11WindowSystem::~X11WindowSystem() {
    if (!m_ewmh)
        return;
    QCoreApplication::instance()->removeNativeEventFilter(this);
    xcb_ewmh_connection_wipe(m_ewmh.get());
}

Qt::WindowFlags X11WindowSystem::flags(PanelWindowPolicy::Level level) {
    // Override-redirect (Qt::ToolTip) is the only way to stay above full-screen windows; the
    // window manager never sees such a window, so it must not want the focus either.
    if (level == PanelWindowPolicy::Level::popUpMenu)
        return Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus |
               Qt::WindowStaysOnTopHint;
    return Qt::Tool | Qt::FramelessWindowHint;
}

xcb_window_t X11WindowSystem::activeWindow() const {
    xcb_window_t window = XCB_NONE;
    if (!m_ewmh || !xcb_ewmh_get_active_window_reply(
                       m_ewmh.get(), xcb_ewmh_get_active_window(m_ewmh.get(), 0), &window, nullptr))
        return XCB_NONE;
    return window;
}

std::optional<qint32> X11WindowSystem::pid(xcb_window_t window) const {
    quint32 pid = 0;
    if (window == XCB_NONE ||
        !xcb_ewmh_get_wm_pid_reply(m_ewmh.get(), xcb_ewmh_get_wm_pid(m_ewmh.get(), window), &pid,
                                   nullptr) ||
        pid == 0)
        return std::nullopt;
    return qint32(pid);
}

std::optional<qint32> X11WindowSystem::activePid() const {
    if (!m_ewmh)
        return std::nullopt;
    return pid(activeWindow());
}

void X11WindowSystem::activate(qint32 pid) {
    if (!m_ewmh)
        return;
    xcb_ewmh_get_windows_reply_t clients;
    if (!xcb_ewmh_get_client_list_stacking_reply(
            m_ewmh.get(), xcb_ewmh_get_client_list_stacking(m_ewmh.get(), 0), &clients, nullptr))
        return;
    // The stacking list runs from bottom to top: the last window of the process was used last.
    xcb_window_t target = XCB_NONE;
    for (quint32 i = clients.windows_len; i > 0 && target == XCB_NONE; --i) {
        if (this->pid(clients.windows[i - 1]) == pid)
            target = clients.windows[i - 1];
    }
    xcb_ewmh_get_windows_reply_wipe(&clients);
    if (target == XCB_NONE)
        return;
    xcb_ewmh_request_change_active_window(m_ewmh.get(), 0, target,
                                          XCB_EWMH_CLIENT_SOURCE_TYPE_OTHER, XCB_CURRENT_TIME,
                                          activeWindow());
    xcb_flush(m_ewmh->connection);
}

std::optional<QRect> X11WindowSystem::frame(xcb_window_t window) const {
    xcb_connection_t* connection = m_ewmh->connection;
    const xcb_get_geometry_cookie_t geometryCookie = xcb_get_geometry(connection, window);
    const xcb_translate_coordinates_cookie_t originCookie =
        xcb_translate_coordinates(connection, window, m_root, 0, 0);
    const X11Support::Reply<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(connection, geometryCookie, nullptr));
    const X11Support::Reply<xcb_translate_coordinates_reply_t> origin(
        xcb_translate_coordinates_reply(connection, originCookie, nullptr));
    if (!geometry || !origin)
        return std::nullopt;
    return QRect(origin->dst_x, origin->dst_y, geometry->width, geometry->height);
}

bool X11WindowSystem::hasState(xcb_window_t window, xcb_atom_t state) const {
    xcb_ewmh_get_atoms_reply_t states;
    if (!xcb_ewmh_get_wm_state_reply(m_ewmh.get(), xcb_ewmh_get_wm_state(m_ewmh.get(), window),
                                     &states, nullptr))
        return false;
    const bool found = std::find(states.atoms, states.atoms + states.atoms_len, state) !=
                       states.atoms + states.atoms_len;
    xcb_ewmh_get_atoms_reply_wipe(&states);
    return found;
}

std::optional<bool> X11WindowSystem::isFullScreen(const QRect& displayFrame) const {
    if (!m_ewmh || displayFrame.isEmpty())
        return false;
    const xcb_window_t window = activeWindow();
    if (window == XCB_NONE || !hasState(window, m_ewmh->_NET_WM_STATE_FULLSCREEN))
        return false;
    const std::optional<QRect> covered = frame(window);
    const QRect display = X11Support::deviceRect(displayFrame);
    return covered && area(display & *covered) >= fullScreenShare * double(area(display));
}

bool X11WindowSystem::composited() const {
    if (!m_ewmh || m_compositorSelection == XCB_ATOM_NONE)
        return false;
    const X11Support::Reply<xcb_get_selection_owner_reply_t> owner(xcb_get_selection_owner_reply(
        m_ewmh->connection, xcb_get_selection_owner(m_ewmh->connection, m_compositorSelection),
        nullptr));
    return owner && owner->owner != XCB_NONE;
}

void X11WindowSystem::applyLevel(QWindow& window, PanelWindowPolicy::Level level) {
    const Qt::WindowFlags wanted = flags(level);
    if (window.flags() == wanted)
        return;
    // Neither the window manager nor the server takes a new override-redirect state on a mapped
    // window: unmap, change, map again.
    const bool shown = window.isVisible();
    const QRect geometry = window.geometry();
    if (shown)
        window.setVisible(false);
    window.setFlags(wanted);
    if (shown) {
        window.setGeometry(geometry);
        orderFront(window);
    }
}

void X11WindowSystem::orderFront(QWindow& window) {
    if (!window.isVisible()) {
        window.create();
        prepareForMapping(window);
        // A user time of 0 asks the window manager not to focus the window when it maps it.
        window.setProperty("_q_showWithoutActivating", QVariant(true));
        // An explicit position makes Qt mark WM_NORMAL_HINTS with the user-position flag, so the
        // window manager keeps the window exactly where it is put.
        window.setPosition(window.position());
        window.setVisible(true);
    }
    window.raise();
}

void X11WindowSystem::prepareForMapping(QWindow& window) {
    if (!m_ewmh)
        return;
    // The window manager drops both properties when a window is withdrawn; they must be in place
    // before every map. Qt adds its own states to the list when it maps the window.
    const xcb_window_t id = xcb_window_t(window.winId());
    xcb_atom_t states[] = {m_ewmh->_NET_WM_STATE_SKIP_TASKBAR, m_ewmh->_NET_WM_STATE_SKIP_PAGER};
    xcb_ewmh_set_wm_state(m_ewmh.get(), id, 2, states);
    xcb_ewmh_set_wm_desktop(m_ewmh.get(), id, allDesktops);
}

bool X11WindowSystem::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & ~0x80) != XCB_PROPERTY_NOTIFY)
        return false;
    const auto* notify = static_cast<const xcb_property_notify_event_t*>(message);
    if (notify->window == m_root && notify->atom == m_ewmh->_NET_ACTIVE_WINDOW)
        activeWindowChanged();
    return false;
}

void X11WindowSystem::activeWindowChanged() {
    const std::optional<qint32> now = activePid();
    if (now == m_activePid)
        return;
    m_activePid = now;
    if (now)
        emit activated(*now);
}

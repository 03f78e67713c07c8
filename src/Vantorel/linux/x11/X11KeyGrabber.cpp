/*
 * Takes key combinations from the X server and turns the matching key events into pressed signals.
 * A request is first translated to a keycode and an X modifier mask, then grabbed on the root
 * window once per lock state and remembered in m_grabs. The native event filter compares incoming
 * presses with that list and uses the recorded release times to drop key repeat. Keys to be
 * watched go to X11KeyWatch instead, and its signal is mapped back to key numbers. A keyboard
 * mapping change releases and retakes the grabs.
 */
#include "X11KeyGrabber.h"

#include "BarShortcut.h"
#include "KeyCodes.h"
#include "Logging.h"
#include "X11KeyWatch.h"
#include "X11Support.h"

#include <QCoreApplication>

#include <algorithm>

#include <xcb/xcb_keysyms.h>
#include <xkbcommon/xkbcommon-x11.h>

namespace {

constexpr xcb_keysym_t numLockKeysym = 0xff7f;
// The core protocol's Access error, which a key grab gets when another client already holds the
// same key and modifiers.
constexpr quint8 badAccess = 10;
// The modifier bits a grab compares; the lock bits among them are dropped per press.
constexpr quint16 modifierBits = 0xff;
// The server stamps the release and the press of one repeat separately; they may straddle a
// millisecond. No hand releases and presses a key again that fast.
constexpr xcb_timestamp_t repeatGap = 1;

// The release function is a template argument, so the deleter has no state and the C library's
// unref functions fit unique_ptr directly.
template <class T, void (*release)(T*)> struct XkbDeleter {
    void operator()(T* pointer) const { release(pointer); }
};
using XkbContext = std::unique_ptr<xkb_context, XkbDeleter<xkb_context, xkb_context_unref>>;
using XkbKeymap = std::unique_ptr<xkb_keymap, XkbDeleter<xkb_keymap, xkb_keymap_unref>>;
using XkbState = std::unique_ptr<xkb_state, XkbDeleter<xkb_state, xkb_state_unref>>;

} // namespace

X11KeyGrabber::X11KeyGrabber(QObject* parent)
    : KeyGrabber(parent)
    , m_connection(X11Support::connection()) {
    // Without a connection no event filter is installed and m_symbols stays null, so the methods
    // that talk to the server test m_connection first.
    if (!m_connection)
        return;
    m_root = X11Support::rootWindow(m_connection);
    m_symbols = xcb_key_symbols_alloc(m_connection);
    // Needs the root's connection and m_symbols, and must be set before the first grab, because
    // lockVariants builds its masks from it.
    m_numLock = numLockMask();
    // keyName reads the keyboard device and its keymap through the XKB extension, which has to be
    // set up on the connection beforehand.
    xkb_x11_setup_xkb_extension(m_connection, XKB_X11_MIN_MAJOR_XKB_VERSION,
                                XKB_X11_MIN_MINOR_XKB_VERSION, XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS,
                                nullptr, nullptr, nullptr, nullptr);
    QCoreApplication::instance()->installNativeEventFilter(this);
}

X11KeyGrabber::~X11KeyGrabber() {
    if (!m_connection)
        return;
    QCoreApplication::instance()->removeNativeEventFilter(this);
    for (const Combination& grabbed : std::as_const(m_grabs))
        ungrabVariants(grabbed);
    // The ungrabs are only buffered until this flush; the connection is not closed here, so
    // nothing else in the destructor would send them.
    xcb_flush(m_connection);
    xcb_key_symbols_free(m_symbols);
}

bool X11KeyGrabber::available() const {
    return m_connection;
}

std::optional<X11KeyGrabber::Combination> X11KeyGrabber::combination(quint32 keyNumber,
                                                                     quint32 modifiers) {
    const std::optional<int> evdev = KeyCodes::evdevCode(int(keyNumber));
    // X keycodes are one byte wide. A larger sum would wrap in the cast to xcb_keycode_t below and
    // name a different key.
    if (!evdev || *evdev + KeyCodes::x11Offset > 255)
        return std::nullopt;
    quint16 mask = 0;
    // The bits add up: command with shift gives 0x40 | 0x01 = 0x41. Lock bits are left out here
    // and added by grabVariants.
    if (modifiers & BarShortcut::command)
        mask |= XCB_MOD_MASK_4;
    if (modifiers & BarShortcut::shift)
        mask |= XCB_MOD_MASK_SHIFT;
    if (modifiers & BarShortcut::option)
        mask |= XCB_MOD_MASK_1;
    if (modifiers & BarShortcut::control)
        mask |= XCB_MOD_MASK_CONTROL;
    return Combination{keyNumber, modifiers, xcb_keycode_t(*evdev + KeyCodes::x11Offset), mask};
}

KeyGrabber::Grab X11KeyGrabber::grab(quint32 keyNumber, quint32 modifiers) {
    const std::optional<Combination> wanted = combination(keyNumber, modifiers);
    if (!m_connection || !wanted)
        return Grab::failed;
    // Asking again for a combination already held succeeds without a second entry, so a single
    // ungrab is enough to give it up.
    if (m_grabs.contains(*wanted))
        return Grab::grabbed;
    const Grab result = grabVariants(*wanted);
    if (result == Grab::grabbed)
        m_grabs.append(*wanted);
    return result;
}

void X11KeyGrabber::ungrab(quint32 keyNumber, quint32 modifiers) {
    const std::optional<Combination> grabbed = combination(keyNumber, modifiers);
    // removeOne also serves as the check that the combination was grabbed here; an unknown one
    // sends nothing to the server.
    if (!m_connection || !grabbed || !m_grabs.removeOne(*grabbed))
        return;
    ungrabVariants(*grabbed);
    xcb_flush(m_connection);
}

bool X11KeyGrabber::watch(quint32 keyNumber) {
    const std::optional<Combination> key = combination(keyNumber, 0);
    if (!m_connection || !key)
        return false;
    if (!m_watch) {
        m_watch = std::make_unique<X11KeyWatch>();
        connect(m_watch.get(), &X11KeyWatch::pressed, this, [this](xcb_keycode_t keycode) {
            // The watcher knows only keycodes, so the key number the caller used is looked up
            // again. Modifiers are reported as 0, since the watcher signals only presses without
            // them.
            for (const Combination& watched : std::as_const(m_watched)) {
                if (watched.keycode == keycode)
                    emit pressed(watched.keyNumber, 0);
            }
        });
    }
    // The key is listed only after the watcher accepted it, so a failed call leaves m_watched as
    // it was.
    if (!m_watch->watch(key->keycode))
        return false;
    if (!m_watched.contains(*key))
        m_watched.append(*key);
    return true;
}

void X11KeyGrabber::unwatch(quint32 keyNumber) {
    const std::optional<Combination> key = combination(keyNumber, 0);
    // An entry in m_watched implies that m_watch exists, since watch creates it before adding one;
    // the removal therefore guards the pointer too.
    if (key && m_watched.removeOne(*key))
        m_watch->unwatch(key->keycode);
}

QList<quint16> X11KeyGrabber::lockVariants() const {
    // With Num Lock on 0x10 the list is 0, 0x02, 0x10 and 0x12. When no modifier carries Num Lock,
    // its two variants would repeat the first two and are left out.
    QList<quint16> variants = {0, XCB_MOD_MASK_LOCK};
    if (m_numLock && m_numLock != XCB_MOD_MASK_LOCK)
        variants += {m_numLock, quint16(m_numLock | XCB_MOD_MASK_LOCK)};
    return variants;
}

KeyGrabber::Grab X11KeyGrabber::grabVariants(const Combination& wanted) {
    const QList<quint16> variants = lockVariants();
    QList<xcb_void_cookie_t> cookies;
    for (const quint16 locks : variants) {
        // All variants are requested before the first one is checked, so the waits for the server
        // are not added up. Owner events is 0, which has the presses reported against the root
        // window, as keyPressed expects.
        cookies.append(xcb_grab_key_checked(m_connection, 0, m_root, wanted.mask | locks,
                                            wanted.keycode, XCB_GRAB_MODE_ASYNC,
                                            XCB_GRAB_MODE_ASYNC));
    }
    QList<quint16> taken;
    bool held = false;
    bool failed = false;
    for (qsizetype i = 0; i < variants.size(); ++i) {
        const X11Support::Reply<xcb_generic_error_t> error(
            xcb_request_check(m_connection, cookies[i]));
        if (!error) {
            // No error means the server granted this variant; it is noted so that it can be given
            // back if another one fails.
            taken.append(variants[i]);
        } else if (error->error_code == badAccess) {
            held = true;
        } else {
            failed = true;
            qCWarning(logHotKey) << "Key grab failed with X error" << error->error_code;
        }
    }
    if (!held && !failed)
        return Grab::grabbed;
    // All or nothing: a combination taken only with some locks would work by chance.
    for (const quint16 locks : std::as_const(taken))
        xcb_ungrab_key(m_connection, wanted.keycode, m_root, wanted.mask | locks);
    xcb_flush(m_connection);
    // When some variants were held by another client and others failed differently, the answer is
    // heldElsewhere.
    return held ? Grab::heldElsewhere : Grab::failed;
}

void X11KeyGrabber::ungrabVariants(const Combination& grabbed) {
    for (const quint16 locks : lockVariants())
        xcb_ungrab_key(m_connection, grabbed.keycode, m_root, grabbed.mask | locks);
}

quint16 X11KeyGrabber::numLockMask() const {
    const X11Support::Reply<xcb_keycode_t> numLockCodes(
        xcb_key_symbols_get_keycode(m_symbols, numLockKeysym));
    const X11Support::Reply<xcb_get_modifier_mapping_reply_t> mapping(
        xcb_get_modifier_mapping_reply(m_connection, xcb_get_modifier_mapping(m_connection),
                                       nullptr));
    if (!numLockCodes || !mapping)
        return 0;
    const xcb_keycode_t* codes = xcb_get_modifier_mapping_keycodes(mapping.get());
    const int perModifier = mapping->keycodes_per_modifier;
    for (int modifier = 0; modifier < 8; ++modifier) {
        // The reply is a flat table of eight rows, one per modifier, each perModifier long and
        // padded with zeros. With 4 keys per row, a match at index 17 is row 4, so the result is 1
        // << 4 = 0x10.
        for (int i = 0; i < perModifier; ++i) {
            const xcb_keycode_t code = codes[modifier * perModifier + i];
            if (code == XCB_NO_SYMBOL)
                continue;
            for (const xcb_keycode_t* numLock = numLockCodes.get(); *numLock != XCB_NO_SYMBOL;
                 ++numLock) {
                if (*numLock == code)
                    return quint16(1 << modifier);
            }
        }
    }
    // Zero means that no modifier carries Num Lock, and also that a lookup failed; lockVariants
    // then covers Caps Lock alone.
    return 0;
}

void X11KeyGrabber::mappingChanged() {
    // Num Lock may sit on another modifier now: take every grab again with the new locks.
    for (const Combination& grabbed : std::as_const(m_grabs))
        ungrabVariants(grabbed);
    // Read only after the ungrabs above: they derive their masks from the old value, and with the
    // new one the former Num Lock variants would stay grabbed.
    m_numLock = numLockMask();
    // The list is emptied and refilled with the grabs that succeed, so a lost one is no longer
    // matched in keyPressed.
    const QList<Combination> previous = std::exchange(m_grabs, {});
    for (const Combination& grabbed : previous) {
        if (grabVariants(grabbed) == Grab::grabbed)
            m_grabs.append(grabbed);
        else
            qCWarning(logHotKey) << "Lost the key grab" << grabbed.keyNumber << grabbed.modifiers
                                 << "after a keyboard mapping change";
    }
    xcb_flush(m_connection);
}

bool X11KeyGrabber::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit marks events sent by another client with SendEvent; without it the type compares
    // with the plain constants.
    switch (event->response_type & ~0x80) {
    case XCB_KEY_PRESS:
        return keyPressed(*static_cast<const xcb_key_press_event_t*>(message));
    case XCB_KEY_RELEASE:
        return keyReleased(*static_cast<const xcb_key_release_event_t*>(message));
    case XCB_MAPPING_NOTIFY: {
        auto* notify = static_cast<xcb_mapping_notify_event_t*>(message);
        // The symbol table must be refreshed first, since numLockMask looks up Num Lock's keycodes
        // in it. A change of the pointer buttons leaves the grabs alone.
        xcb_refresh_keyboard_mapping(m_symbols, notify);
        if (notify->request != XCB_MAPPING_POINTER)
            mappingChanged();
        return false;
    }
    default:
        return false;
    }
}

bool X11KeyGrabber::keyPressed(const xcb_key_press_event_t& event) {
    if (event.event != m_root)
        return false;
    // Drops the pointer button bits above 0xff and the locks. Command with shift under Caps Lock
    // and Num Lock on 0x10 arrives as 0x53 and compares as 0x41.
    const quint16 mask = event.state & modifierBits & ~(XCB_MOD_MASK_LOCK | m_numLock);
    for (const Combination& grabbed : std::as_const(m_grabs)) {
        if (grabbed.keycode != event.detail || grabbed.mask != mask)
            continue;
        const auto released = m_released.constFind(event.detail);
        // After a release at 5000, a press at 5000 or 5001 is a repeat and one at 5002 is new. The
        // subtraction is unsigned, so it also holds when the server's clock wraps around.
        if (released == m_released.constEnd() || event.time - *released > repeatGap)
            emit pressed(grabbed.keyNumber, grabbed.modifiers);
        // A repeat is consumed as well, though it emits nothing, so Qt does not handle it as an
        // ordinary key press.
        return true;
    }
    return false;
}

bool X11KeyGrabber::keyReleased(const xcb_key_release_event_t& event) {
    // Only the keycode is compared, because the modifiers may already have been let go when the
    // key comes up.
    if (event.event != m_root ||
        !std::any_of(m_grabs.cbegin(), m_grabs.cend(),
                     [&](const Combination& grabbed) { return grabbed.keycode == event.detail; }))
        return false;
    m_released.insert(event.detail, event.time);
    return true;
}

std::optional<quint32> X11KeyGrabber::keyNumber(quint32 nativeScanCode) const {
    if (const std::optional<int> number =
            KeyCodes::keyNumber(int(nativeScanCode) - KeyCodes::x11Offset))
        return quint32(*number);
    return std::nullopt;
}

std::optional<QString> X11KeyGrabber::keyName(quint32 keyNumber) const {
    const std::optional<Combination> key = combination(keyNumber, 0);
    if (!m_connection || !key)
        return std::nullopt;
    const XkbContext context(xkb_context_new(XKB_CONTEXT_NO_FLAGS));
    const int32_t device = xkb_x11_get_core_keyboard_device_id(m_connection);
    if (!context || device < 0)
        return std::nullopt;
    const XkbKeymap keymap(xkb_x11_keymap_new_from_device(context.get(), m_connection, device,
                                                          XKB_KEYMAP_COMPILE_NO_FLAGS));
    if (!keymap)
        return std::nullopt;
    // The layout in use right now, without the modifiers that happen to be held.
    const XkbState current(xkb_x11_state_new_from_device(keymap.get(), m_connection, device));
    const XkbState plain(xkb_state_new(keymap.get()));
    if (!current || !plain)
        return std::nullopt;
    // Only the effective layout is carried over, as the locked layout; the modifier arguments stay
    // 0, so a held Shift does not change the name.
    xkb_state_update_mask(plain.get(), 0, 0, 0, 0, 0,
                          xkb_state_serialize_layout(current.get(), XKB_STATE_LAYOUT_EFFECTIVE));
    char text[64] = {};
    const int length = xkb_state_key_get_utf8(plain.get(), key->keycode, text, sizeof text);
    // xkbcommon returns the length the text needs, even when it was cut to fit, so 64 or more
    // means a truncated text. Zero means that the key types nothing.
    if (length <= 0 || length >= int(sizeof text))
        return std::nullopt;
    const QString name = QString::fromUtf8(text, length);
    for (const QChar character : name) {
        // Keys such as Escape or Tab yield control characters, which cannot be shown as a name.
        if (character.category() == QChar::Other_Control)
            return std::nullopt;
    }
    return name;
}

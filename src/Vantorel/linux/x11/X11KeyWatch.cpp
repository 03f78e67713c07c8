/*
 * Follows raw key events to report watched keys that go down on their own. The first watched key
 * selects the events and takes a snapshot of the held keys; after that handle keeps m_held current
 * and decides from it whether a press is new and free of modifiers. Removing the last key stops
 * the events.
 */
#include "X11KeyWatch.h"

#include "X11Support.h"

#include <xcb/xinput.h>

X11KeyWatch::X11KeyWatch(QObject* parent)
    : QObject(parent)
    , m_input("key watch", [this](const xcb_ge_generic_event_t& event) { handle(event); }) {}

bool X11KeyWatch::watch(xcb_keycode_t keycode) {
    if (m_watched.contains(keycode))
        return true;
    if (m_watched.isEmpty()) {
        // Events are selected before the snapshot, so a key that changes in between still arrives
        // as an event and corrects m_held.
        if (!select())
            return false;
        readHeld();
    }
    m_watched.append(keycode);
    return true;
}

void X11KeyWatch::unwatch(xcb_keycode_t keycode) {
    if (m_watched.removeOne(keycode) && m_watched.isEmpty())
        m_input.select(0);
}

bool X11KeyWatch::select() {
    return m_input.select(XCB_INPUT_XI_EVENT_MASK_RAW_KEY_PRESS |
                          XCB_INPUT_XI_EVENT_MASK_RAW_KEY_RELEASE);
}

// What is held when watching starts; the events keep it current from then on.
void X11KeyWatch::readHeld() {
    xcb_connection_t* connection = m_input.connection();
    // Sent ahead of the keymap query, so both answers come from one wait.
    const auto mappingCookie = xcb_get_modifier_mapping(connection);
    const X11Support::Reply<xcb_query_keymap_reply_t> keymap(
        xcb_query_keymap_reply(connection, xcb_query_keymap(connection), nullptr));
    const X11Support::Reply<xcb_get_modifier_mapping_reply_t> mapping(
        xcb_get_modifier_mapping_reply(connection, mappingCookie, nullptr));
    m_held.clear();
    m_modifierKeys.clear();
    if (keymap) {
        for (int code = 0; code < 256; ++code) {
            // The keymap is a bit per keycode: code 50 is byte 6, bit 2.
            if (keymap->keys[code / 8] & (1 << (code % 8)))
                m_held.insert(xcb_keycode_t(code));
        }
    }
    if (mapping) {
        const xcb_keycode_t* codes = xcb_get_modifier_mapping_keycodes(mapping.get());
        const int perModifier = mapping->keycodes_per_modifier;
        for (int modifier = 0; modifier < 8; ++modifier) {
            for (int i = 0; i < perModifier; ++i) {
                // Zero marks an unused slot. A key may stand in several rows, so its bits are
                // combined.
                if (const xcb_keycode_t code = codes[modifier * perModifier + i])
                    m_modifierKeys[code] |= quint16(1 << modifier);
            }
        }
    }
    // Events that came in while waiting for the answers sit in xcb's queue.
    m_input.readEvents();
}

void X11KeyWatch::handle(const xcb_ge_generic_event_t& event) {
    const auto& key = reinterpret_cast<const xcb_input_raw_key_press_event_t&>(event);
    if (event.event_type == XCB_INPUT_RAW_KEY_RELEASE) {
        m_held.remove(xcb_keycode_t(key.detail));
        return;
    }
    if (event.event_type != XCB_INPUT_RAW_KEY_PRESS)
        return;
    const auto keycode = xcb_keycode_t(key.detail);
    const bool repeated =
        (key.flags & XCB_INPUT_KEY_EVENT_FLAGS_KEY_REPEAT) || m_held.contains(keycode);
    m_held.insert(keycode);
    // The key is in m_held by now, so a watched Shift counts its own modifier bit and is not
    // reported.
    if (!repeated && m_watched.contains(keycode) && heldModifiers() == 0)
        emit pressed(keycode);
}

quint16 X11KeyWatch::heldModifiers() const {
    quint16 modifiers = 0;
    for (const xcb_keycode_t code : m_held)
        modifiers |= m_modifierKeys.value(code);
    return modifiers & ~XCB_MOD_MASK_LOCK;
}

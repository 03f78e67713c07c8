#pragma once

#include "PlatformLayer.h"

#include "X11RawInput.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>

#include <xcb/xcb.h>

// Keys observed on the whole desktop without taking them from the window that has the focus, from
// raw key events. Raw events carry no modifier state, so the keys held down are followed from
// the same event stream, in the order the server saw them. Events are selected only while some
// key is watched, so other typing never wakes the program.
class X11KeyWatch : public QObject {
    Q_OBJECT
public:
    explicit X11KeyWatch(QObject* parent = nullptr);

    // False when key presses cannot be observed (no X server or no XInput 2.1).
    bool watch(xcb_keycode_t keycode);
    void unwatch(xcb_keycode_t keycode);

signals:
    // A watched key went down while no modifier key was held (lock keys aside). Key repeat does
    // not press it again.
    void pressed(xcb_keycode_t keycode);

private:
    bool select();
    void readHeld();
    void handle(const xcb_ge_generic_event_t& event);
    quint16 heldModifiers() const;

    X11RawInput m_input;
    QList<xcb_keycode_t> m_watched;
    QSet<xcb_keycode_t> m_held;
    // The modifier bits each modifier key sets.
    QHash<xcb_keycode_t, quint16> m_modifierKeys;
};

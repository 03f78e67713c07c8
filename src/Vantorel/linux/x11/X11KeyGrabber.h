#pragma once

#include "PlatformLayer.h"

#include "PanelPlatform.h"

#include <QAbstractNativeEventFilter>
#include <QHash>
#include <QList>

#include <xcb/xcb.h>

#include <memory>
#include <optional>

typedef struct _XCBKeySymbols xcb_key_symbols_t;
class X11KeyWatch;

// Key combinations grabbed on the root window of the application's X connection. Each grab is
// taken once for every combination of the lock modifiers (Caps Lock, Num Lock), so the shortcut
// works whatever locks are on. Presses arrive through the application's own event stream.
// Watched keys are observed without a grab instead (X11KeyWatch), so the focused window gets them.
class X11KeyGrabber : public KeyGrabber, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    explicit X11KeyGrabber(QObject* parent = nullptr);
    ~X11KeyGrabber() override;

    bool available() const override;
    Grab grab(quint32 keyNumber, quint32 modifiers) override;
    void ungrab(quint32 keyNumber, quint32 modifiers) override;
    bool watch(quint32 keyNumber) override;
    void unwatch(quint32 keyNumber) override;

    // The layout's own text for the key, read from the server's keymap with xkbcommon.
    std::optional<QString> keyName(quint32 keyNumber) const override;
    // X11 key events carry the keycode as their scan code.
    std::optional<quint32> keyNumber(quint32 nativeScanCode) const override;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    struct Combination {
        quint32 keyNumber = 0;
        quint32 modifiers = 0;
        xcb_keycode_t keycode = 0;
        quint16 mask = 0; // the X11 modifier mask
        bool operator==(const Combination&) const = default;
    };

    static std::optional<Combination> combination(quint32 keyNumber, quint32 modifiers);
    QList<quint16> lockVariants() const;
    Grab grabVariants(const Combination& combination);
    void ungrabVariants(const Combination& combination);
    quint16 numLockMask() const;
    void mappingChanged();
    bool keyPressed(const xcb_key_press_event_t& event);
    bool keyReleased(const xcb_key_release_event_t& event);

    xcb_connection_t* m_connection = nullptr;
    xcb_window_t m_root = XCB_NONE;
    xcb_key_symbols_t* m_symbols = nullptr;
    quint16 m_numLock = 0;
    QList<Combination> m_grabs;
    std::unique_ptr<X11KeyWatch> m_watch;
    QList<Combination> m_watched;
    // The key repeat sends a release and a press at the same moment for a key held down; that
    // press is no new one. The last release of each grabbed key, by keycode.
    QHash<xcb_keycode_t, xcb_timestamp_t> m_released;
};

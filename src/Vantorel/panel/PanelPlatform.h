#pragma once

#include "Clock.h"
#include "PanelDisplay.h"
#include "PanelWindowPolicy.h"

#include <QList>
#include <QObject>
#include <QRect>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QWindow;

// What the panel needs from the desktop, as small interfaces: the panel runs on fakes in tests,
// and a display server's backend fills them (X11 is the one so far). They are shaped for a
// display server that tells a program less than X11 does: on Wayland a program learns of the
// pointer only over its own surfaces, places its window only through a shell protocol, and may
// neither take keys from the others nor hand the focus on. So each says what a backend may leave
// out: an answer it cannot give is none, an event it cannot see is never sent, and the panel's
// rules work with what comes. All coordinates are Qt's global, device-independent ones (origin
// top-left, y down). Everything here lives on the main thread.

// The connected displays.
class DisplaySource : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // In the platform's display order; the primary display comes first. Empty when none is
    // connected.
    virtual QList<PanelDisplay> displays() const = 0;

signals:
    // A display was added or removed, or one changed its frame or visible frame.
    void changed();
};

// The corner at the very top-left of each display (the hot zone) where a pointer pause opens the
// panel. Events are pushed as they happen: a still pointer costs nothing.
class HotZoneSensor : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Whether the pointer is in the corner of the display `displayKey` now.
    virtual bool contains(const QString& displayKey) const = 0;

signals:
    // The pointer came into the corner of the display `displayKey`; a sensor may say so again
    // for each move inside it.
    void entered(const QString& displayKey);
    // The pointer left that corner.
    void left(const QString& displayKey);
};

// The panel's window as the window system places it and as the pointer meets it. Events are
// pushed as they happen: a still pointer costs nothing.
class PanelWindowSurface : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // The display, one of `displays`, a panel opens on when the shortcut, the status item or a
    // second launch summons it; none when there is none to open on.
    virtual std::optional<PanelDisplay>
    summonDisplay(const QList<PanelDisplay>& displays) const = 0;
    // Puts `window` at `frame`, on `display`, without waiting for the window system to confirm.
    // Shown or not; each step of the panel's slide is one call.
    virtual void place(QWindow& window, const QRect& frame, const PanelDisplay& display) = 0;
    // Whether the pointer lies in `frame` now; none when the window system shows a program the
    // pointer only over its own surfaces.
    virtual std::optional<bool> pointerWithin(const QRect& frame) const = 0;

signals:
    // The pointer is over the placed window as it is now, or away from it; only while the window
    // is shown. A surface may say either again with each move it sees.
    void entered();
    void left();
    // A mouse button was released outside the shown window, in another program; sent once the
    // click has reached the window it landed on. A window system that shows a program no clicks
    // elsewhere never sends it.
    void clickedOutside();
};

// System-wide key combinations, taken from every other program while held, and keys observed
// without taking them. Keys are the platform-neutral key numbers of BarShortcut (Escape = 53)
// and its modifier mask. Where keys cannot be observed, Escape reaches the panel only through its
// own window's key events, while it has the keyboard.
class KeyGrabber : public QObject {
    Q_OBJECT
public:
    enum class Grab {
        grabbed,
        // Another program holds the combination; nothing stays grabbed.
        heldElsewhere,
        // The key has no physical key here, or there is no display connection.
        failed,
    };

    using QObject::QObject;

    // False when no combination can ever be grabbed (no display connection).
    virtual bool available() const = 0;
    // True where the desktop binds shortcuts itself and no program may take a combination from
    // the others: the user binds one, in the desktop's settings, to the command `vantorel`, whose
    // launch summons the running panel. Nothing is grabbed then.
    virtual bool desktopBindsShortcuts() const { return false; }
    // Exclusive: the combination is taken whatever lock modifiers (Caps Lock, Num Lock) are on.
    // Grabbing an already grabbed combination again answers grabbed.
    virtual Grab grab(quint32 keyNumber, quint32 modifiers) = 0;
    // Releases a combination grabbed before; others are left alone.
    virtual void ungrab(quint32 keyNumber, quint32 modifiers) = 0;
    // While watched, presses of the key with no modifiers (lock modifiers aside) are reported
    // through `pressed` and still reach the window that has the focus. False when key presses
    // cannot be observed.
    virtual bool watch(quint32 keyNumber) = 0;
    virtual void unwatch(quint32 keyNumber) = 0;
    // What the key of `keyNumber` types in the current keyboard layout with no modifiers; none
    // when it types nothing printable or the layout is unknown.
    virtual std::optional<QString> keyName(quint32 keyNumber) const {
        Q_UNUSED(keyNumber);
        return std::nullopt;
    }
    // The key number of the physical key a key event names by its native scan code; none for a
    // key without one.
    virtual std::optional<quint32> keyNumber(quint32 nativeScanCode) const {
        Q_UNUSED(nativeScanCode);
        return std::nullopt;
    }

signals:
    // A grabbed combination or a watched key was pressed (its lock modifiers dropped). Key repeat
    // while it is held down does not press it again.
    void pressed(quint32 keyNumber, quint32 modifiers);
};

// The other programs' windows, the focus, and how the panel's window is treated by the window
// manager.
class WindowSystem : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // The process of the window that has the focus; none when no window has it, or when the window
    // system does not tell (then no focus is given back when the panel closes).
    virtual std::optional<qint32> activePid() const = 0;
    // Gives the focus back to the most recently used window of `pid`, as a pager would. A process
    // without windows (for example one that quit meanwhile) is left alone.
    virtual void activate(qint32 pid) = 0;
    // Whether the display with this full frame shows a full-screen window in front; none when the
    // window system does not tell.
    virtual std::optional<bool> isFullScreen(const QRect& displayFrame) const = 0;
    // Whether a compositor blends translucent windows with what lies behind them.
    virtual bool composited() const = 0;

    // Sets how the window manager treats `window` for `level`: popUpMenu = above everything,
    // full-screen windows included, never focused; normal = a managed, borderless window among
    // the user's windows that takes the focus when clicked. Both stay out of the task bar and the
    // pager, appear on every desktop, and keep exactly the position the program gives them.
    // Works on hidden and shown windows alike; a shown window keeps its frame.
    virtual void applyLevel(QWindow& window, PanelWindowPolicy::Level level) = 0;
    // Maps the window if needed and raises it without giving it the focus.
    virtual void orderFront(QWindow& window) = 0;

signals:
    // Another window took the focus; `pid` is its process.
    void activated(qint32 pid);
};

// The machine going to sleep and waking up.
class SleepSource : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

signals:
    void sleeping();
    void woke();
};

// A later launch asking the running program to show its panel, or for another of its requests.
class SummonSource : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

signals:
    // `pid` is the instance meant; 0 means whichever instance owns the panel.
    void summoned(int pid);
    // The same for a launch that asked for the settings window.
    void settingsSummoned(int pid);
    // A launch that asked to open the panel or close it, to close it, or to end the program.
    void toggleSummoned(int pid);
    void hideSummoned(int pid);
    void quitSummoned(int pid);
};

// Whether the desktop is the user's to show things on: not while the session is locked, a screen
// saver runs, or another program holds the keyboard (a locker that grabbed it).
class ScreenLock : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // May ask the display server, so it is asked when the panel would open, not in a loop.
    virtual bool locked() const = 0;

signals:
    // The session was locked or a screen saver started.
    void engaged();
};

// Everything the panel needs from the desktop, handed to the delegate as a whole.
struct PanelPlatform {
    std::unique_ptr<DisplaySource> displays;
    std::unique_ptr<HotZoneSensor> hotZones;
    std::unique_ptr<PanelWindowSurface> surface;
    std::unique_ptr<KeyGrabber> keys;
    std::unique_ptr<WindowSystem> windows;
    std::unique_ptr<SleepSource> sleep;
    std::unique_ptr<SummonSource> summons;
    // Hands memory the program no longer uses back to the system, after the panel closed.
    std::function<void()> relieveMemory;
    // Gives back the pages of code and data mapped so far, so that what only the launch and the
    // first summon used (start-up code, a font read once, the first request) leaves the program.
    // Called when the launch has settled without a summon, and after the first close.
    std::function<void()> releaseFirstUseMemory;
    // Every wait of the panel and its modules runs on it.
    std::unique_ptr<Clock> clock;
    std::unique_ptr<ScreenLock> lock;
};

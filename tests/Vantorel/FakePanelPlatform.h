#pragma once

// A desktop made of plain values for the panel controller's tests: displays, the pointer in their
// corners and over the panel, key grabs, other programs' windows and a clock that only moves when
// the test moves it.

#include "ManualClock.h"
#include "PanelGeometry.h"
#include "PanelPlatform.h"

#include <QHash>
#include <QWindow>

#include <algorithm>
#include <map>
#include <set>
#include <utility>

class FakeDisplays : public DisplaySource {
    Q_OBJECT
public:
    QList<PanelDisplay> list;

    QList<PanelDisplay> displays() const override { return list; }
    // The list is replaced before the signal goes out, so a slot that calls displays() already
    // sees the new one. Assigning to the field directly changes the answer without a signal.
    void set(QList<PanelDisplay> displays) {
        list = std::move(displays);
        emit changed();
    }
};

// The corners of the displays: the test says which one the pointer is in.
class FakeHotZones : public HotZoneSensor {
    Q_OBJECT
public:
    // The corner the pointer is in.
    std::optional<QString> corner;

    bool contains(const QString& displayKey) const override { return corner == displayKey; }
    // Into the corner of `displayKey`, or a move inside it; out of the one it was in first.
    void enter(const QString& displayKey) {
        if (corner && corner != displayKey)
            emit left(*corner);
        corner = displayKey;
        emit entered(displayKey);
    }
    void leave() {
        if (const std::optional<QString> was = std::exchange(corner, std::nullopt))
            emit left(*was);
    }
};

// The panel's window: placed by its geometry, as on X11; the test says where the pointer is.
class FakeSurface : public PanelWindowSurface {
    Q_OBJECT
public:
    // The display summons open on: the first one when none is named, none for a key no display
    // has.
    std::optional<QString> summonOn;
    // Whether the pointer is over the panel; none where the platform cannot tell.
    std::optional<bool> within = false;
    // Every frame placed, and on which display.
    QList<QRect> frames;
    QList<QString> placedOn;

    std::optional<PanelDisplay> summonDisplay(const QList<PanelDisplay>& displays) const override {
        if (summonOn)
            return PanelGeometry::connected(displays, *summonOn);
        return displays.isEmpty() ? std::nullopt : std::optional(displays.constFirst());
    }
    void place(QWindow& window, const QRect& frame, const PanelDisplay& display) override {
        window.setGeometry(frame);
        frames.append(frame);
        placedOn.append(display.key);
    }
    std::optional<bool> pointerWithin(const QRect&) const override { return within; }
    // The pointer comes over the panel or goes away from it; a move as X11 reports it when
    // `within` stays what it was.
    void enter() {
        within = true;
        emit entered();
    }
    void leave() {
        within = false;
        emit left();
    }
    void clickOutside() { emit clickedOutside(); }
};

class FakeKeys : public KeyGrabber {
    Q_OBJECT
public:
    using Combination = std::pair<quint32, quint32>;

    bool connected = true;
    // The desktop binds shortcuts itself.
    bool desktopBinds = false;
    // Key presses can be observed.
    bool watchable = true;
    // Combinations some other program holds.
    std::set<Combination> heldElsewhere;
    std::set<Combination> grabbed;
    std::set<quint32> watched;
    // Requests in the order they came, refused ones included, as text such as "grab 38/64" or
    // "watch 9".
    QList<QString> calls;
    // What the keys type, and the key numbers of native scan codes.
    QHash<quint32, QString> names;
    QHash<quint32, quint32> scanCodes;

    bool available() const override { return connected; }
    bool desktopBindsShortcuts() const override { return desktopBinds; }
    Grab grab(quint32 keyNumber, quint32 modifiers) override {
        calls.append(QStringLiteral("grab %1/%2").arg(keyNumber).arg(modifiers));
        if (!connected)
            return Grab::failed;
        if (heldElsewhere.count({keyNumber, modifiers}))
            return Grab::heldElsewhere;
        grabbed.insert({keyNumber, modifiers});
        return Grab::grabbed;
    }
    void ungrab(quint32 keyNumber, quint32 modifiers) override {
        calls.append(QStringLiteral("ungrab %1/%2").arg(keyNumber).arg(modifiers));
        grabbed.erase({keyNumber, modifiers});
    }
    bool watch(quint32 keyNumber) override {
        calls.append(QStringLiteral("watch %1").arg(keyNumber));
        if (!connected || !watchable)
            return false;
        watched.insert(keyNumber);
        return true;
    }
    void unwatch(quint32 keyNumber) override {
        calls.append(QStringLiteral("unwatch %1").arg(keyNumber));
        watched.erase(keyNumber);
    }
    std::optional<QString> keyName(quint32 keyNumber) const override {
        if (!names.contains(keyNumber))
            return std::nullopt;
        return names.value(keyNumber);
    }
    std::optional<quint32> keyNumber(quint32 nativeScanCode) const override {
        if (!scanCodes.contains(nativeScanCode))
            return std::nullopt;
        return scanCodes.value(nativeScanCode);
    }
    bool holds(quint32 keyNumber, quint32 modifiers) const {
        return grabbed.count({keyNumber, modifiers}) > 0;
    }
    bool watches(quint32 keyNumber) const { return watched.count(keyNumber) > 0; }
    // A key press reaches this program only through a grab or while the key is watched.
    void press(quint32 keyNumber, quint32 modifiers) {
        if (holds(keyNumber, modifiers) || (modifiers == 0 && watches(keyNumber)))
            emit pressed(keyNumber, modifiers);
    }
};

class FakeWindows : public WindowSystem {
    Q_OBJECT
public:
    // Also none where the window system does not tell.
    std::optional<qint32> active;
    // Processes that still have windows.
    std::set<qint32> running;
    QList<qint32> activations;
    std::set<QRect, bool (*)(const QRect&, const QRect&)> fullScreen{
        [](const QRect& a, const QRect& b) {
            return std::tuple(a.x(), a.y(), a.width(), a.height()) <
                   std::tuple(b.x(), b.y(), b.width(), b.height());
        }};
    // False for a window system that does not tell.
    bool knowsFullScreen = true;
    std::map<const QWindow*, PanelWindowPolicy::Level> levels;
    int ordersFront = 0;

    std::optional<qint32> activePid() const override { return active; }
    void activate(qint32 pid) override {
        if (!running.count(pid))
            return;
        activations.append(pid);
        focus(pid);
    }
    std::optional<bool> isFullScreen(const QRect& displayFrame) const override {
        if (!knowsFullScreen)
            return std::nullopt;
        return fullScreen.count(displayFrame) > 0;
    }
    bool composited() const override { return true; }
    void applyLevel(QWindow& window, PanelWindowPolicy::Level level) override {
        levels[&window] = level;
    }
    void orderFront(QWindow& window) override {
        ++ordersFront;
        window.setVisible(true);
    }
    // Another program's window takes the focus.
    void focus(qint32 pid) {
        active = pid;
        emit activated(pid);
    }
};

class FakeSummons : public SummonSource {
    Q_OBJECT
public:
    void summon(int pid) { emit summoned(pid); }
    void toggle(int pid) { emit toggleSummoned(pid); }
    void hide(int pid) { emit hideSummoned(pid); }
};

class FakeSleep : public SleepSource {
    Q_OBJECT
public:
    void sleep() { emit sleeping(); }
    void wake() { emit woke(); }
};

class FakeLock : public ScreenLock {
public:
    bool isLocked = false;
    bool locked() const override { return isLocked; }
    // The state is set first, so locked() is already true for slots of the signal. Clearing
    // `isLocked` afterwards emits nothing.
    void lock() {
        isLocked = true;
        emit engaged();
    }
};

// The fakes together, with the platform that hands them to the delegate or controller.
struct FakePanelPlatform {
    FakeDisplays* displays = new FakeDisplays;
    FakeHotZones* hotZones = new FakeHotZones;
    FakeSurface* surface = new FakeSurface;
    FakeKeys* keys = new FakeKeys;
    FakeWindows* windows = new FakeWindows;
    FakeSleep* sleep = new FakeSleep;
    FakeSummons* summons = new FakeSummons;
    ManualClock* clock = new ManualClock;
    FakeLock* lock = new FakeLock;
    int memoryRelieved = 0;
    int firstUseMemoryReleased = 0;

    // Ownership moves to the platform; the raw pointers stay usable as long as it lives.
    PanelPlatform platform() {
        return PanelPlatform{std::unique_ptr<DisplaySource>(displays),
                             std::unique_ptr<HotZoneSensor>(hotZones),
                             std::unique_ptr<PanelWindowSurface>(surface),
                             std::unique_ptr<KeyGrabber>(keys),
                             std::unique_ptr<WindowSystem>(windows),
                             std::unique_ptr<SleepSource>(sleep),
                             std::unique_ptr<SummonSource>(summons),
                             [this] { ++memoryRelieved; },
                             [this] { ++firstUseMemoryReleased; },
                             std::unique_ptr<Clock>(clock),
                             std::unique_ptr<ScreenLock>(lock)};
    }
};

/*
 * Implements the platform interfaces in memory: the test sets public fields that answer queries,
 * reads back what was requested, and calls methods that emit the matching signals.
 * FakePanelPlatform creates one of each fake and platform() passes them on, while the test keeps
 * driving the same objects through its raw pointers.
 */
#pragma once

// A desktop made of plain values for the panel controller's tests: displays, pointer, key grabs,
// other programs' windows and a clock that only moves when the test moves it.

#include "ManualClock.h"
#include "PanelPlatform.h"

#include <QHash>
#include <QWindow>

#include <algorithm>
#include <map>
#include <set>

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

class FakePointer : public PointerMonitor {
    Q_OBJECT
public:
    QPoint at;

    QPoint position() const override { return at; }
    void move(QPoint to) {
        at = to;
        emit moved(to);
    }
    // Emits only the release: the position changes without a moved signal, so a test that needs
    // both calls move() first.
    void click(QPoint where) {
        at = where;
        emit released(where);
    }
};

class FakeKeys : public KeyGrabber {
    Q_OBJECT
public:
    using Combination = std::pair<quint32, quint32>;

    // While false, grab() and watch() fail. Switching it off leaves existing grabs and watches in
    // their sets, and press() still honours them.
    bool connected = true;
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
    // A lost connection is reported before a conflict, so a combination held elsewhere still
    // yields failed when disconnected. Grabbing the same combination twice leaves one set entry,
    // and a single ungrab() removes it.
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
        if (!connected)
            return false;
        watched.insert(keyNumber);
        return true;
    }
    void unwatch(quint32 keyNumber) override {
        calls.append(QStringLiteral("unwatch %1").arg(keyNumber));
        watched.erase(keyNumber);
    }
    std::optional<QString> keyName(quint32 keyNumber) const override {
        // Checked separately because value() would return an empty string for an unknown key,
        // which could not be told from a key listed with an empty name.
        if (!names.contains(keyNumber))
            return std::nullopt;
        return names.value(keyNumber);
    }
    std::optional<quint32> keyNumber(quint32 nativeScanCode) const override {
        // Without this check an unknown scan code would come back as key number 0.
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
        // A grab must match the modifiers exactly, and a watch covers only the bare key. With key
        // 9 watched and nothing grabbed, press(9, 0) emits but press(9, 4) does not.
        if (holds(keyNumber, modifiers) || (modifiers == 0 && watches(keyNumber)))
            emit pressed(keyNumber, modifiers);
    }
};

class FakeWindows : public WindowSystem {
    Q_OBJECT
public:
    std::optional<qint32> active;
    // Processes that still have windows.
    std::set<qint32> running;
    QList<qint32> activations;
    // QRect has no ordering of its own, so the set is given one that compares x, y, width and
    // height in turn. isFullScreen() therefore needs the exact display frame: an entry of 1920 x
    // 1080 at 0,0 does not match one of 1920 x 1079.
    std::set<QRect, bool (*)(const QRect&, const QRect&)> fullScreen{
        [](const QRect& a, const QRect& b) {
            return std::tuple(a.x(), a.y(), a.width(), a.height()) <
                   std::tuple(b.x(), b.y(), b.width(), b.height());
        }};
    // The level last applied to each window. The pointer serves only as a key and is not
    // dereferenced here.
    std::map<const QWindow*, PanelWindowPolicy::Level> levels;
    int ordersFront = 0;

    std::optional<qint32> activePid() const override { return active; }
    // A process missing from `running` is ignored: nothing is recorded, the focus stays put and no
    // signal follows. Otherwise the request is logged and takes effect at once through focus().
    void activate(qint32 pid) override {
        if (!running.count(pid))
            return;
        activations.append(pid);
        focus(pid);
    }
    bool isFullScreen(const QRect& displayFrame) const override {
        return fullScreen.count(displayFrame) > 0;
    }
    bool composited() const override { return true; }
    void applyLevel(QWindow& window, PanelWindowPolicy::Level level) override {
        levels[&window] = level;
    }
    void orderFront(QWindow& window) override {
        // Counts requests, so it also rises when the window is already visible.
        ++ordersFront;
        window.setVisible(true);
    }
    // Another program's window takes the focus.
    void focus(qint32 pid) {
        // Set before the signal, so a slot that asks activePid() gets the new process. Neither
        // `running` nor `activations` is consulted or changed, which lets a test tell focus
        // changes it made itself from those requested through activate().
        active = pid;
        emit activated(pid);
    }
};

class FakeSummons : public SummonSource {
    Q_OBJECT
public:
    void summon(int pid) { emit summoned(pid); }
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
    FakePointer* pointer = new FakePointer;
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
        // Call this once per struct: a second call would give the same objects two owners and
        // delete them twice. The two callbacks capture `this`, so the struct must stay at its
        // address for as long as the platform may call them.
        return PanelPlatform{std::unique_ptr<DisplaySource>(displays),
                             std::unique_ptr<PointerMonitor>(pointer),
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

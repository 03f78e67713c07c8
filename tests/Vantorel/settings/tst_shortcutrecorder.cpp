// Recording a new shortcut against fake key grabs: what is accepted, refused and restored, what
// is stored, and which combination the program holds afterwards.

#include "AutostartEntry.h"
#include "DefaultsFile.h"
#include "DesktopPlatform.h"
#include "FakePanelPlatform.h"
#include "HotKey.h"
#include "PanelModel.h"
#include "ShortcutRecorder.h"

#include <QKeyEvent>
#include <QTemporaryDir>
#include <QtTest>

// The refused rows put a std::optional<quint32> in a test column, and QTest carries column values
// through Qt's meta-type system.
Q_DECLARE_METATYPE(std::optional<quint32>)

namespace {

// Key 1 with these two modifiers is the combination the fixture's HotKey holds before a recording
// starts, which is why the tests below keep asking about (1, ctrlAlt).
constexpr quint32 ctrlAlt = BarShortcut::control | BarShortcut::option;
constexpr quint32 keyD = 2;
constexpr quint32 keyK = 40;
constexpr quint32 space = 49;

// Member order matters here. The defaults need the folder's path, the model needs the defaults and
// the clock, and the recorder refers to the model, the defaults, the hot key and the keys.
// Destruction runs the other way round, so the recorder goes first and the folder last.
struct Recording {
    QTemporaryDir folder;
    FakeKeys keys;
    ManualClock clock;
    DefaultsFile defaults{QStringLiteral("studio.hushwell.vantorel"), folder.path()};
    PanelModel model{
        defaults,
        std::make_unique<AutostartEntry>(folder.path(), QStringLiteral("/usr/bin/vantorel")),
        DesktopPlatform::moduleSources(), clock};
    int toggles = 0;
    // The callback captures this, so a Recording must stay where it was built. The counter shows
    // whether a simulated press really reached the program's action.
    std::unique_ptr<HotKey> hotKey = HotKey::make(keys, defaults, [this] { ++toggles; });
    ShortcutRecorder recorder{model, defaults, hotKey.get(), keys};

    // Model and HotKey start out agreeing on the shortcut. The tests can then tell a model that
    // was left alone from one that was never set.
    Recording() { model.setShortcut(hotKey->shortcut()); }
};

// The two zeros are the native virtual key and native modifiers. The scan code matters just to the
// test that maps one. The event is returned as a single expression because Qt 6 events have no
// public copy constructor.
QKeyEvent press(int key, Qt::KeyboardModifiers modifiers, quint32 scanCode = 0) {
    return QKeyEvent(QEvent::KeyPress, key, modifiers, scanCode, 0, 0);
}

} // namespace

// Each test builds its own Recording, so grabs, stored values and errors cannot leak from one test
// into the next.
class ShortcutRecorderTest : public QObject {
    Q_OBJECT

private slots:
    void beginReleasesTheShortcut() {
        Recording r;
        r.model.setShortcutError(QStringLiteral("old error"));
        r.recorder.begin();
        QVERIFY(r.model.recording());
        QCOMPARE(r.model.shortcutError(), std::nullopt);
        // While recording, the old combination must not be grabbed, or pressing it would run the
        // toggle instead of being available to record.
        QVERIFY(!r.keys.holds(1, ctrlAlt));
        r.keys.press(1, ctrlAlt);
        QCOMPARE(r.toggles, 0);
    }

    // The return value of record() says whether the key was consumed. Outside a recording both
    // overloads answer false, so the press can go on to whoever else wants it.
    void notRecordingLetsKeysThrough() {
        Recording r;
        QVERIFY(!r.recorder.record(keyD, ctrlAlt));
        const QKeyEvent event = press(Qt::Key_D, Qt::ControlModifier | Qt::AltModifier);
        QVERIFY(!r.recorder.record(event));
    }

    void accepted_data() {
        QTest::addColumn<quint32>("key");
        QTest::addColumn<quint32>("modifiers");
        QTest::addColumn<QString>("shown");
        QTest::newRow("Ctrl+Alt+D") << keyD << ctrlAlt << "Ctrl+Alt+D";
        QTest::newRow("Shift+Super+K")
            << keyK << (BarShortcut::command | BarShortcut::shift) << "Shift+Super+K";
        QTest::newRow("Ctrl+Alt+Space") << space << ctrlAlt << "Ctrl+Alt+Space";
    }
    void accepted() {
        QFETCH(quint32, key);
        QFETCH(quint32, modifiers);
        QFETCH(QString, shown);
        Recording r;
        // The layout gives lower-case names and the shown text is upper case: "d" becomes
        // "Ctrl+Alt+D". No name is given for space, which still has to read "Space".
        r.keys.names = {{keyD, "d"}, {keyK, "k"}};
        QSignalSpy text(&r.recorder, &ShortcutRecorder::shortcutTextChanged);
        r.recorder.begin();
        QVERIFY(r.recorder.record(key, modifiers));
        QVERIFY(!r.model.recording());
        QCOMPARE(r.model.shortcutError(), std::nullopt);
        QCOMPARE(r.recorder.shortcutText(), shown);
        // The spy was in place before begin(), so one signal covers the whole recording: releasing
        // the old grab must not announce a text change of its own.
        QCOMPARE(text.size(), 1);
        QCOMPARE(r.defaults.value("hotKeyCode"), QJsonValue(qint64(key)));
        QCOMPARE(r.defaults.value("hotKeyModifiers"), QJsonValue(qint64(modifiers)));
        QVERIFY(r.keys.holds(key, modifiers));
        QVERIFY(!r.keys.holds(1, ctrlAlt));
        // The new grab must also be wired to the action: one press gives one toggle.
        r.keys.press(key, modifiers);
        QCOMPARE(r.toggles, 1);
    }

    void refused_data() {
        QTest::addColumn<std::optional<quint32>>("key");
        QTest::addColumn<quint32>("modifiers");
        QTest::newRow("plain letter") << std::optional<quint32>(keyD) << 0u;
        QTest::newRow("shift only") << std::optional<quint32>(keyD) << BarShortcut::shift;
        QTest::newRow("Alt+Space") << std::optional<quint32>(space) << BarShortcut::option;
        // Ctrl+Alt would do for a letter, as the accepted rows show, so it is the key itself that
        // gets this row and the next one refused.
        QTest::newRow("a modifier key's number") << std::optional<quint32>(58u) << ctrlAlt;
        QTest::newRow("a key without a number") << std::optional<quint32>() << ctrlAlt;
    }
    void refused() {
        QFETCH(std::optional<quint32>, key);
        QFETCH(quint32, modifiers);
        Recording r;
        r.recorder.begin();
        // A refused key is still consumed: record() answers true, the recording goes on and the
        // error tells the user why.
        QVERIFY(r.recorder.record(key, modifiers));
        QVERIFY(r.model.recording());
        QCOMPARE(r.model.shortcutError(),
                 QStringLiteral("Use a modifier shortcut other than Brisane’s Alt+Space."));
        QVERIFY(!r.defaults.contains("hotKeyCode"));
        // A valid one afterwards clears the refusal.
        QVERIFY(r.recorder.record(keyD, ctrlAlt));
        QCOMPARE(r.model.shortcutError(), std::nullopt);
        QVERIFY(!r.model.recording());
    }

    // The combination is valid in itself but cannot be grabbed. Neither the defaults nor the model
    // may change then, so that leaving the recording can bring back the previous shortcut.
    void heldElsewhereKeepsRecording() {
        Recording r;
        r.keys.heldElsewhere.insert({keyD, ctrlAlt});
        r.recorder.begin();
        QVERIFY(r.recorder.record(keyD, ctrlAlt));
        QVERIFY(r.model.recording());
        QCOMPARE(r.model.shortcutError(),
                 QStringLiteral("Another app may use this shortcut. Choose another."));
        QVERIFY(!r.defaults.contains("hotKeyCode"));
        QCOMPARE(r.model.shortcut(), BarShortcut::standard());
        // Escape gives the old one back.
        QVERIFY(r.recorder.record(EscapeKey::keyNumber, 0));
        QVERIFY(!r.model.recording());
        QVERIFY(r.keys.holds(1, ctrlAlt));
        r.keys.press(1, ctrlAlt);
        QCOMPARE(r.toggles, 1);
    }

    void escapeRestoresTheShortcut() {
        Recording r;
        r.recorder.begin();
        const QKeyEvent escape = press(Qt::Key_Escape, Qt::NoModifier);
        QVERIFY(r.recorder.record(escape));
        QVERIFY(!r.model.recording());
        QCOMPARE(r.model.shortcutError(), std::nullopt);
        QVERIFY(r.keys.holds(1, ctrlAlt));
    }

    // Taken by someone else while the recording ran.
    void restoreThatFailsShowsUnavailable() {
        Recording r;
        r.recorder.begin();
        // This has to come after begin(), when the program has let go of its own grab, so that the
        // failure falls on the restore in end().
        r.keys.heldElsewhere.insert({1, ctrlAlt});
        r.recorder.end();
        QVERIFY(!r.model.recording());
        QCOMPARE(r.model.shortcutError(),
                 QStringLiteral("Shortcut unavailable. Choose another shortcut."));
    }

    void endWithoutRecordingChangesNothing() {
        Recording r;
        // Building the fixture may already have made grab calls. Clearing the log first makes an
        // empty list prove that end() made none.
        r.keys.calls.clear();
        r.recorder.end();
        QVERIFY(r.keys.calls.isEmpty());
        QCOMPARE(r.model.shortcutError(), std::nullopt);
    }

    // On the way to Ctrl+Alt+D the modifiers arrive as key presses of their own. They are consumed
    // without an error, or a refusal would show before the letter is reached.
    void modifierKeysAloneAreTakenQuietly() {
        Recording r;
        r.recorder.begin();
        for (int key : {Qt::Key_Control, Qt::Key_Alt, Qt::Key_Shift, Qt::Key_Meta}) {
            const QKeyEvent event = press(key, Qt::ControlModifier);
            QVERIFY(r.recorder.record(event));
        }
        QVERIFY(r.model.recording());
        QCOMPARE(r.model.shortcutError(), std::nullopt);
    }

    void keyEventsMapThroughTheScanCode() {
        Recording r;
        // Scan code 40 stands for key 2 here, while 40 is also the number of keyK. A recorder that
        // took the scan code for the key number would store Ctrl+Alt+K and fail the comparison.
        r.keys.scanCodes = {{40, keyD}};
        r.recorder.begin();
        const QKeyEvent event = press(Qt::Key_D, Qt::ControlModifier | Qt::AltModifier, 40);
        QVERIFY(r.recorder.record(event));
        QCOMPARE(r.model.shortcut(), *BarShortcut::make(keyD, ctrlAlt));
    }

    void withoutAnyGrabsEveryShortcutIsTaken() {
        Recording r;
        // A null HotKey is allowed. Recording still starts, a valid combination is reported as
        // taken, and end() reports the shortcut as unavailable because there is nothing to restore
        // it with.
        ShortcutRecorder recorder(r.model, r.defaults, nullptr, r.keys);
        recorder.begin();
        QVERIFY(recorder.record(keyD, ctrlAlt));
        QCOMPARE(r.model.shortcutError(),
                 QStringLiteral("Another app may use this shortcut. Choose another."));
        recorder.end();
        QCOMPARE(r.model.shortcutError(),
                 QStringLiteral("Shortcut unavailable. Choose another shortcut."));
    }

    void modifierMask_data() {
        QTest::addColumn<Qt::KeyboardModifiers>("qt");
        QTest::addColumn<quint32>("mask");
        QTest::newRow("none") << Qt::KeyboardModifiers() << 0u;
        QTest::newRow("ctrl+alt") << (Qt::ControlModifier | Qt::AltModifier) << ctrlAlt;
        QTest::newRow("super+shift") << (Qt::MetaModifier | Qt::ShiftModifier)
                                     << (BarShortcut::command | BarShortcut::shift);
        // Modifiers without a counterpart in the mask are left out, so a keypad key counts as
        // having no modifier.
        QTest::newRow("keypad dropped") << Qt::KeyboardModifiers(Qt::KeypadModifier) << 0u;
    }
    void modifierMask() {
        QFETCH(Qt::KeyboardModifiers, qt);
        QFETCH(quint32, mask);
        QCOMPARE(ShortcutRecorder::modifiers(qt), mask);
    }
};

QTEST_MAIN(ShortcutRecorderTest)
#include "moc_FakePanelPlatform.cpp"
#include "tst_shortcutrecorder.moc"

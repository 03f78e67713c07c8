/*
 * Checks the window rules that follow from the always-on-top setting, and the bookkeeping that
 * decides which process gets the focus back when the panel closes. The first table builds a
 * PanelWindowPolicy per row and compares its answers. The second replays a list of steps on one
 * PanelFocusReturn, then asks it for the target, which also uses that target up.
 */
#include "PanelWindowPolicy.h"

#include <QtTest>

Q_DECLARE_METATYPE(std::optional<qint32>)
Q_DECLARE_METATYPE(std::optional<bool>)

namespace {
// The step strings below spell these numbers out, as in "will:200" for the editor, so a changed
// value has to be changed there too.
constexpr qint32 ownPID = 100;
constexpr qint32 editor = 200;
constexpr qint32 third = 300;
} // namespace

class TestPanelWindowPolicy : public QObject {
    Q_OBJECT
private slots:
    void policy_data() {
        QTest::addColumn<bool>("alwaysOnTop");
        QTest::addColumn<bool>("isOutside");
        QTest::addColumn<std::optional<bool>>("inFullScreenSpace");
        QTest::addColumn<bool>("hides");
        const std::optional<bool> full(true);
        const std::optional<bool> ordinary(false);
        const std::optional<bool> unknown;
        QTest::newRow("on, outside, full screen") << true << true << full << false;
        // The one row that hides: it takes always-on-top off, a click outside and a space known to
        // be full screen, all together.
        QTest::newRow("off, outside, full screen") << false << true << full << true;
        QTest::newRow("off, outside, ordinary space") << false << true << ordinary << false;
        QTest::newRow("off, inside, full screen") << false << false << full << false;
        QTest::newRow("off, inside, ordinary space") << false << false << ordinary << false;
        // A window system that does not tell leaves it to the leave timer.
        QTest::newRow("off, outside, space unknown") << false << true << unknown << false;
        QTest::newRow("on, outside, space unknown") << true << true << unknown << false;
    }

    void policy() {
        QFETCH(bool, alwaysOnTop);
        QFETCH(bool, isOutside);
        QFETCH(std::optional<bool>, inFullScreenSpace);
        const PanelWindowPolicy policy(alwaysOnTop);
        QTEST(policy.hidesForOutsideClick(isOutside, inFullScreenSpace), "hides");
        // Level, activation and floating depend on the setting alone, so they are derived from it
        // here and need no columns of their own.
        QCOMPARE(policy.level(), alwaysOnTop ? PanelWindowPolicy::Level::popUpMenu
                                             : PanelWindowPolicy::Level::normal);
        QCOMPARE(policy.activatesOnClick(), !alwaysOnTop);
        QCOMPARE(policy.floatsAcrossApplications(), alwaysOnTop);
    }

    // Steps: "will:<pid>" / "will:none" (click into the panel with that frontmost process),
    // "activated:<pid>", "cancel"; then the panel closes with the given frontmost process.
    void focusReturn_data() {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<std::optional<qint32>>("frontmost");
        QTest::addColumn<bool>("isActive");
        QTest::addColumn<std::optional<qint32>>("target");

        const std::optional<qint32> none;
        QTest::newRow("clicked in from the editor")
            << QStringList{"will:200"} << std::optional(ownPID) << true << std::optional(editor);
        // The second click reports the program's own process, 100, as frontmost. Storing that
        // would lose the editor, so 200 has to stay.
        QTest::newRow("second click while already frontmost keeps the editor")
            << QStringList{"will:200", "will:100"} << std::optional(ownPID) << true
            << std::optional(editor);
        QTest::newRow("no frontmost application clears")
            << QStringList{"will:200", "will:none"} << std::optional(ownPID) << true << none;
        QTest::newRow("switched to a third application")
            << QStringList{"will:200", "activated:300"} << std::optional(ownPID) << true << none;
        QTest::newRow("own activation keeps the target")
            << QStringList{"will:200", "activated:100"} << std::optional(ownPID) << true
            << std::optional(editor);
        QTest::newRow("cancelled when the panel started floating")
            << QStringList{"will:200", "cancel"} << std::optional(ownPID) << true << none;
        // The target is given back only while the program is active and itself frontmost. This row
        // breaks the first condition, and the next two break the second with another process and
        // with none.
        QTest::newRow("program no longer active")
            << QStringList{"will:200"} << std::optional(ownPID) << false << none;
        QTest::newRow("another application is frontmost")
            << QStringList{"will:200"} << std::optional(third) << true << none;
        QTest::newRow("no frontmost application at close")
            << QStringList{"will:200"} << none << true << none;
        QTest::newRow("never clicked") << QStringList{} << std::optional(ownPID) << true << none;
    }

    void focusReturn() {
        QFETCH(QStringList, steps);
        QFETCH(std::optional<qint32>, frontmost);
        QFETCH(bool, isActive);
        PanelFocusReturn focus;
        for (const QString& step : steps) {
            // Takes what follows the colon: "will:200" gives "200". For "cancel" it is empty and
            // converts to 0, which does no harm because that branch ignores the pid.
            const QString argument = step.section(u':', 1);
            const std::optional<qint32> pid =
                argument == u"none" ? std::nullopt : std::optional<qint32>(argument.toInt());
            if (step.startsWith(u"will:"))
                focus.willActivate(pid, ownPID);
            else if (step.startsWith(u"activated:"))
                focus.applicationActivated(*pid, ownPID);
            else if (step == u"cancel")
                focus.cancel();
            else
                QFAIL(qPrintable(QStringLiteral("unknown step ") + step));
        }
        QTEST(focus.consumeTarget(frontmost, ownPID, isActive), "target");
        // Consumed in every case: a second close gives nothing back.
        QCOMPARE(focus.previousPID, std::nullopt);
        // These arguments are the most favourable ones, own process frontmost and program active,
        // so an empty result can only come from the target having been used up.
        QCOMPARE(focus.consumeTarget(ownPID, ownPID, true), std::nullopt);
    }
};

QTEST_GUILESS_MAIN(TestPanelWindowPolicy)
#include "tst_panelwindowpolicy.moc"

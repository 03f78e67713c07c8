/*
 * Runs short scripts of user actions against the state that decides whether the panel is open,
 * then compares its flags. A row gives the restored pin, a list of step words and the six values
 * expected after the last step. The steps of a row act on one state object, so their order
 * matters: a peek that outlives the opening of the settings has to end when they close. In these
 * rows the panel is expanded as long as it is pinned, peeking, summoned or showing the settings.
 */
#include "ExpansionState.h"

#include <QtTest>

class TestExpansionState : public QObject {
    Q_OBJECT
private slots:
    // In the steps, a trailing "+" switches a condition on and "-" switches it off; "click" and
    // "collapse" stand alone. The handle control shows in the rows where the panel is neither
    // pinned, summoned nor showing settings, so a mere peek keeps it.
    void operations_data() {
        QTest::addColumn<bool>("pinned");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<bool>("keepsOpen");
        QTest::addColumn<bool>("isPeeking");
        QTest::addColumn<bool>("isSummoned");
        QTest::addColumn<bool>("settingsPresented");
        QTest::addColumn<bool>("isExpanded");
        QTest::addColumn<bool>("showsHandleControl");

        // clang-format off
        QTest::newRow("fresh") << false << QStringList{}
            << false << false << false << false << false << true;
        QTest::newRow("restored pin") << true << QStringList{}
            << true << false << false << false << true << false;
        QTest::newRow("hover peeks") << false << QStringList{"hover+"}
            << false << true << false << false << true << true;
        // The pin already holds the panel open, so hovering must leave isPeeking false; otherwise
        // a later unpin could leave a stale peek behind.
        QTest::newRow("hover over a pinned panel is no peek") << true << QStringList{"hover+"}
            << true << false << false << false << true << false;
        QTest::newRow("hover ends") << false << QStringList{"hover+", "hover-"}
            << false << false << false << false << false << true;
        QTest::newRow("handle click pins and ends the peek") << false << QStringList{"hover+", "click"}
            << true << false << false << false << true << false;
        QTest::newRow("collapse unpins and ends the peek") << true << QStringList{"collapse"}
            << false << false << false << false << false << true;
        QTest::newRow("collapse clears a peek") << false << QStringList{"hover+", "collapse"}
            << false << false << false << false << false << true;
        QTest::newRow("settings opening keeps the peek") << false << QStringList{"hover+", "settings+"}
            << false << true << false << true << true << false;
        // No "hover-" comes before the settings close, yet the peek ends with them, and the panel
        // folds up instead of staying open on an old hover.
        QTest::newRow("settings closing ends the peek") << false
            << QStringList{"hover+", "settings+", "settings-"}
            << false << false << false << false << false << true;
        QTest::newRow("summon keeps the peek") << false << QStringList{"hover+", "summon+"}
            << false << true << true << false << true << false;
        QTest::newRow("summon ending ends the peek") << false << QStringList{"hover+", "summon+", "summon-"}
            << false << false << false << false << false << true;
        // Pinning doesn't cancel the summon: both flags are true afterwards.
        QTest::newRow("pin while summoned") << false << QStringList{"summon+", "click"}
            << true << false << true << false << true << false;
        // Collapse takes back the pin alone. Summon and settings still hold, so the panel remains
        // expanded although keepsOpen is false.
        QTest::newRow("unpin keeps summon and settings") << false
            << QStringList{"summon+", "settings+", "click", "collapse"}
            << false << false << true << true << true << false;
        // clang-format on
    }

    void operations() {
        QFETCH(bool, pinned);
        QFETCH(QStringList, steps);
        ExpansionState state(pinned);
        for (const QString& step : steps) {
            // Click and collapse are matched as whole words, the others by prefix, with the last
            // character giving the argument. A misspelt step ends in QFAIL, so it can't pass as a
            // step without effect.
            if (step == u"click")
                state.clickHandle();
            else if (step == u"collapse")
                state.collapse();
            else if (step.startsWith(u"hover"))
                state.setHovering(step.endsWith(u'+'));
            else if (step.startsWith(u"settings"))
                state.setSettingsPresented(step.endsWith(u'+'));
            else if (step.startsWith(u"summon"))
                state.setSummoned(step.endsWith(u'+'));
            else
                QFAIL(qPrintable(QStringLiteral("unknown step ") + step));
        }
        // QTEST looks up the expected value in the named column itself, so these six need no
        // QFETCH.
        QTEST(state.keepsOpen, "keepsOpen");
        QTEST(state.isPeeking, "isPeeking");
        QTEST(state.isSummoned, "isSummoned");
        QTEST(state.settingsPresented, "settingsPresented");
        QTEST(state.isExpanded(), "isExpanded");
        QTEST(state.showsHandleControl(), "showsHandleControl");
    }
};

QTEST_GUILESS_MAIN(TestExpansionState)
#include "tst_expansionstate.moc"

/*
 * Runs tables of pointer situations through two static functions of PanelPointer. One table gives
 * the corner under the pointer, the corner already being timed and whether the panel is closing,
 * and expects a verdict on the dwell timer. The other replays named steps on an ExpansionState,
 * adds where the pointer is and whether a drag is on, and expects two flags. Each _data slot fills
 * the rows that Qt Test feeds to the slot of the same name.
 */
#include "PanelPointer.h"

#include <QtTest>

// addColumn and QFETCH find column types through the meta-type system, so these declarations have
// to come before the class that uses them.
Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(PanelPointer::Dwell)

namespace {
const std::optional<QString> none;
const std::optional<QString> left(QStringLiteral("left"));
const std::optional<QString> right(QStringLiteral("right"));
} // namespace

class TestPanelPointer : public QObject {
    Q_OBJECT
private slots:
    void dwell_data() {
        QTest::addColumn<std::optional<QString>>("corner");
        QTest::addColumn<std::optional<QString>>("timed");
        QTest::addColumn<bool>("closing");
        QTest::addColumn<PanelPointer::Dwell>("dwell");
        using Dwell = PanelPointer::Dwell;
        QTest::newRow("into a corner") << left << none << false << Dwell::start;
        QTest::newRow("moving inside it") << left << left << false << Dwell::keep;
        // Both corners are set but differ, so the time spent in the left one does not count and
        // timing starts again.
        QTest::newRow("into another display's corner") << right << left << false << Dwell::start;
        QTest::newRow("out of the corner") << none << left << false << Dwell::cancel;
        // Cancel is also the idle answer, given even when no corner is being timed.
        QTest::newRow("nowhere near one") << none << none << false << Dwell::cancel;
        // Closing outranks the corners: the same pair without it, in the first row, gives start.
        QTest::newRow("into a corner while closing") << left << none << true << Dwell::keep;
        QTest::newRow("out of it while closing") << none << left << true << Dwell::keep;
    }
    void dwell() {
        QFETCH(std::optional<QString>, corner);
        QFETCH(std::optional<QString>, timed);
        QFETCH(bool, closing);
        QTEST(PanelPointer::dwell(corner, timed, closing), "dwell");
    }

    // Steps on a fresh expansion: "pin", "settings", "summon", "peek".
    void shown_data() {
        QTest::addColumn<bool>("overPanel");
        QTest::addColumn<bool>("inCorner");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<bool>("dragging");
        QTest::addColumn<bool>("watchesEscape");
        QTest::addColumn<bool>("stays");
        const QStringList fresh;
        // clang-format off
        QTest::newRow("over the panel") << true << false << fresh << false << true << true;
        QTest::newRow("in its display's corner") << false << true << fresh << false << false << true;
        QTest::newRow("away") << false << false << fresh << false << false << false;
        QTest::newRow("away, pinned") << false << false << QStringList{"pin"} << false << false << true;
        QTest::newRow("over it, pinned") << true << false << QStringList{"pin"} << false << true << true;
        QTest::newRow("away, settings open") << false << false << QStringList{"settings"} << false << false << true;
        // Open settings keep the panel but switch off the Escape watch, whereas a pin in the same
        // position leaves it on.
        QTest::newRow("over it, settings open") << true << false << QStringList{"settings"} << false << false << true;
        QTest::newRow("away, dragging") << false << false << fresh << true << false << true;
        // How it came about holds nothing.
        QTest::newRow("away, summoned") << false << false << QStringList{"summon"} << false << false << false;
        QTest::newRow("away, peeking") << false << false << QStringList{"peek"} << false << false << false;
        // clang-format on
    }
    void shown() {
        QFETCH(bool, overPanel);
        QFETCH(bool, inCorner);
        QFETCH(QStringList, steps);
        QFETCH(bool, dragging);
        ExpansionState expansion;
        for (const QString& step : steps) {
            if (step == u"pin")
                expansion.clickHandle();
            else if (step == u"settings")
                expansion.setSettingsPresented(true);
            else if (step == u"summon")
                expansion.setSummoned(true);
            else if (step == u"peek")
                expansion.setHovering(true);
        }
        const PanelPointer::Shown shown =
            PanelPointer::shown(overPanel, inCorner, expansion, dragging);
        // QTEST leaves the function on a mismatch, so "stays" is compared only once
        // "watchesEscape" has matched.
        QTEST(shown.watchesEscape, "watchesEscape");
        QTEST(shown.stays, "stays");
    }
};

QTEST_GUILESS_MAIN(TestPanelPointer)
#include "tst_panelpointer.moc"

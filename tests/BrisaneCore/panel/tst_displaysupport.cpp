/*
 * Checks the helpers behind a status display: assigning a value when it has changed, holding a
 * resolved handle between reads, and picking asset names and colour sets. Qt Test pairs a slot
 * with the table slot of the same name plus _data and runs it once per row. The cache tests pass
 * in lambdas that log their calls, so the order of resolve, read and release is compared along
 * with the results. Colour sets are followed from stored name to enum value, hex numbers and
 * colour fractions, with brownSand as the fallback for a stored name that doesn't match.
 */
#include "DisplaySupport.h"

#include <QtTest>

// In the scripted tables below, -1 stands for "returns nothing".
static std::optional<int> scripted(int value) {
    // Zero counts as a real value; any negative number becomes nullopt, so a table can't script a
    // negative reading.
    return value < 0 ? std::nullopt : std::optional<int>(value);
}

class TestDisplaySupport : public QObject {
    Q_OBJECT
private slots:
    void publish_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("current");
        QTest::addColumn<bool>("assigns");
        QTest::newRow("equal") << "12 %"
                               << "12 %" << false;
        QTest::newRow("different") << "13 %"
                                   << "12 %" << true;
        // Empty text differs from "12 %" like any other text, so it has to be assigned; skipping
        // it would leave the old reading in place.
        QTest::newRow("empty replaces text") << ""
                                             << "12 %" << true;
        QTest::newRow("both empty") << ""
                                    << "" << false;
    }
    void publish() {
        QFETCH(QString, value);
        QFETCH(QString, current);
        QFETCH(bool, assigns);
        // Collecting the values instead of setting a flag lets the list comparison below catch a
        // wrong value or a repeated assignment as well.
        QStringList assigned;
        const bool result = DisplayChange::publish(
            value, current, [&](const QString& newValue) { assigned.append(newValue); });
        QCOMPARE(result, assigns);
        QCOMPARE(assigned, assigns ? QStringList{value} : QStringList{});
    }

    // With optionals, going to or from "no value" is itself a change. The template argument is
    // spelled out so that nullopt and 0.0 both convert to the same std::optional<double>.
    void publishOptional() {
        int calls = 0;
        const auto count = [&](const std::optional<double>&) { ++calls; };
        QVERIFY(!DisplayChange::publish<std::optional<double>>(std::nullopt, std::nullopt, count));
        // 0.0 is a reading and nullopt is the lack of one, so a comparison that took absent for
        // zero would miss this change and the next.
        QVERIFY(DisplayChange::publish<std::optional<double>>(0.0, std::nullopt, count));
        QVERIFY(DisplayChange::publish<std::optional<double>>(std::nullopt, 0.0, count));
        QCOMPARE(calls, 2);
    }

    // resolves and reads are queues of scripted answers, results has one entry per cache call, and
    // log is the full sequence of callbacks expected over those calls.
    void resourceCache_data() {
        QTest::addColumn<QList<int>>("resolves");
        QTest::addColumn<QList<int>>("reads");
        QTest::addColumn<QList<int>>("results");
        QTest::addColumn<QStringList>("log");
        QTest::newRow("successful reads keep the handle")
            << QList<int>{1} << QList<int>{10, 11} << QList<int>{10, 11}
            << QStringList{"resolve", "read 1", "read 1"};
        // Call 1 resolves handle 1 and reads 10. Call 2 reads handle 1 again, gets nothing,
        // releases it and returns nothing without retrying. Call 3 therefore has to resolve, gets
        // handle 2 and reads 12.
        QTest::newRow("failed read releases, next call resolves afresh")
            << QList<int>{1, 2} << QList<int>{10, -1, 12} << QList<int>{10, -1, 12}
            << QStringList{"resolve", "read 1", "read 1", "release 1", "resolve", "read 2"};
        // A handle that fails on its very first read is released just like one that had worked
        // before.
        QTest::newRow("first read fails")
            << QList<int>{1, 2} << QList<int>{-1, 5} << QList<int>{-1, 5}
            << QStringList{"resolve", "read 1", "release 1", "resolve", "read 2"};
        // A failed resolve leaves nothing to read or release, and the failure isn't remembered:
        // the next call resolves again until handle 3 turns up.
        QTest::newRow("resolve finds nothing, then something")
            << QList<int>{-1, -1, 3} << QList<int>{4} << QList<int>{-1, -1, 4}
            << QStringList{"resolve", "resolve", "resolve", "read 3"};
    }
    void resourceCache() {
        QFETCH(QList<int>, resolves);
        QFETCH(QList<int>, reads);
        QFETCH(QList<int>, results);
        QFETCH(QStringList, log);

        QStringList events;
        ResourceCache<int> cache;
        const auto resolve = [&]() -> std::optional<int> {
            events.append("resolve");
            // takeFirst needs a non-empty list, so a row must script at least as many answers as
            // the cache will ask for. QFETCH made a local copy, so emptying it leaves the table
            // intact.
            return scripted(resolves.takeFirst());
        };
        const auto read = [&](const int& handle) -> std::optional<int> {
            events.append(QStringLiteral("read %1").arg(handle));
            return scripted(reads.takeFirst());
        };
        const auto release = [&](const int& handle) {
            events.append(QStringLiteral("release %1").arg(handle));
        };

        QList<int> got;
        // The same cache serves all calls of a row, since what one call leaves behind decides what
        // the next one does. value_or(-1) turns "nothing" back into the table's notation.
        for (qsizetype call = 0; call < results.size(); ++call)
            got.append(cache.read<int>(resolve, read, release).value_or(-1));
        QCOMPARE(got, results);
        QCOMPARE(events, log);
        // Answers left over would mean that the cache called back less often than the row
        // scripted.
        QVERIFY(resolves.isEmpty());
        QVERIFY(reads.isEmpty());
    }

    void resourceCacheClear() {
        QStringList events;
        ResourceCache<int> cache;
        // Handles count up from 1 and a read gives ten times the handle, so the result tells which
        // handle was used: 10 for the first, 20 for the second.
        int nextHandle = 1;
        const auto resolve = [&]() -> std::optional<int> {
            events.append("resolve");
            return nextHandle++;
        };
        const auto read = [&](const int& handle) -> std::optional<int> { return handle * 10; };
        const auto release = [&](const int& handle) {
            events.append(QStringLiteral("release %1").arg(handle));
        };

        // Clearing a cache that holds nothing must not call release, as there is no handle to pass
        // to it.
        cache.clear(release);
        QCOMPARE(events, QStringList{});

        QCOMPARE(cache.read<int>(resolve, read, release), 10);
        cache.clear(release);
        // The first clear releases handle 1 and forgets it; this second one must not release it
        // again.
        cache.clear(release);
        QCOMPARE(events, (QStringList{"resolve", "release 1"}));
        QVERIFY(!cache.handle);

        // 20 shows that the read after clearing went through handle 2, resolved afresh, and not
        // through the released handle 1.
        QCOMPARE(cache.read<int>(resolve, read, release), 20);
        QCOMPARE(events, (QStringList{"resolve", "release 1", "resolve"}));
    }

    // The rows cover all four combinations to show that pinned has no influence: the asset name
    // follows visible alone.
    void menuBarAsset_data() {
        QTest::addColumn<bool>("visible");
        QTest::addColumn<bool>("pinned");
        QTest::addColumn<QString>("asset");
        QTest::newRow("hidden") << false << false << "VantorelMenuBar-closed";
        QTest::newRow("hidden, pinned") << false << true << "VantorelMenuBar-closed";
        QTest::newRow("visible") << true << false << "VantorelMenuBar-open";
        QTest::newRow("visible, pinned") << true << true << "VantorelMenuBar-open";
    }
    void menuBarAsset() {
        QFETCH(bool, visible);
        QFETCH(bool, pinned);
        QFETCH(QString, asset);
        QCOMPARE(MenuBarState::asset(visible, pinned), asset);
    }

    // The light and dark columns hold three 0xRRGGBB numbers per set, and their order counts
    // because the arrays are compared position by position.
    void palettes_data() {
        QTest::addColumn<BarColorSet>("set");
        QTest::addColumn<QString>("rawValue");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QList<quint32>>("light");
        QTest::addColumn<QList<quint32>>("dark");
        QTest::newRow("brownSand") << BarColorSet::brownSand << "brownSand"
                                   << "Brown & Sand" << QList<quint32>{0x8A6A55, 0xB18E66, 0xB9694B}
                                   << QList<quint32>{0xC4A48D, 0xCDAE8C, 0xD48A6C};
        QTest::newRow("sageGrey") << BarColorSet::sageGrey << "sageGrey"
                                  << "Sage & Grey" << QList<quint32>{0x71896B, 0x8A9285, 0x6F7D73}
                                  << QList<quint32>{0x8FA48A, 0xC9CCC7, 0xA1B0A5};
        QTest::newRow("wineGold") << BarColorSet::wineGold << "wineGold"
                                  << "Wine & Gold" << QList<quint32>{0x8E4A55, 0xAD8C49, 0xA9737A}
                                  << QList<quint32>{0xC9909B, 0xD9C08A, 0xD4ABB0};
        QTest::newRow("navyCream") << BarColorSet::navyCream << "navyCream"
                                   << "Navy & Cream" << QList<quint32>{0x4A5A78, 0xB39B70, 0x7585A0}
                                   << QList<quint32>{0xA2AEC8, 0xEADFC8, 0xAAB7CF};
        QTest::newRow("mochaTaupe")
            << BarColorSet::mochaTaupe << "mochaTaupe"
            << "Mocha & Taupe" << QList<quint32>{0x7A5C4C, 0xA58D78, 0xA07F6A}
            << QList<quint32>{0xBFA08B, 0xBFAE9E, 0xC1A18A};
        QTest::newRow("alpenglowSlate")
            << BarColorSet::alpenglowSlate << "alpenglowSlate"
            << "Alpenglow & Slate" << QList<quint32>{0xBA6C61, 0x7F95A0, 0x7A5468}
            << QList<quint32>{0xD98A7E, 0xA2B8C3, 0xB38AA3};
        QTest::newRow("lavenderOat")
            << BarColorSet::lavenderOat << "lavenderOat"
            << "Lavender & Oat" << QList<quint32>{0x87779F, 0xB4A180, 0xA291BC}
            << QList<quint32>{0xBBAED1, 0xE5DAC6, 0xC2B6D6};
    }
    void palettes() {
        QFETCH(BarColorSet, set);
        QFETCH(QString, rawValue);
        QFETCH(QString, title);
        QFETCH(QList<quint32>, light);
        QFETCH(QList<quint32>, dark);
        // The raw value is what a stored setting holds, so the name must lead to the enum value
        // and back; a renamed one would make saved() fall back to the default.
        QCOMPARE(BarColorSets::rawValue(set), rawValue);
        QCOMPARE(BarColorSets::fromRawValue(rawValue), set);
        QCOMPARE(BarColorSets::saved(rawValue), set);
        QCOMPARE(BarColorSets::title(set), title);
        // The second argument selects the dark variant; false gives the light one.
        const std::array<quint32, 3> lightHex = BarColorSets::hex(set, false);
        const std::array<quint32, 3> darkHex = BarColorSets::hex(set, true);
        QCOMPARE(QList<quint32>(lightHex.begin(), lightHex.end()), light);
        QCOMPARE(QList<quint32>(darkHex.begin(), darkHex.end()), dark);
    }

    // Pins the order as well as the contents of the list, so inserting or moving a set fails here.
    void paletteOrder() {
        QCOMPARE(BarColorSets::allCases(),
                 (QList<BarColorSet>{BarColorSet::brownSand, BarColorSet::sageGrey,
                                     BarColorSet::wineGold, BarColorSet::navyCream,
                                     BarColorSet::mochaTaupe, BarColorSet::alpenglowSlate,
                                     BarColorSet::lavenderOat}));
    }

    void paletteColors() {
        const std::array<SRGBColor, 3> dark = BarColorSets::colors(BarColorSet::navyCream, true);
        // Each channel is one byte of the hex number divided by 255, with an alpha of 1: 0xA2AEC8
        // splits into 162, 174 and 200.
        QCOMPARE(dark[0], (SRGBColor{162 / 255.0, 174 / 255.0, 200 / 255.0, 1}));
        QCOMPARE(dark[1], (SRGBColor{234 / 255.0, 223 / 255.0, 200 / 255.0, 1}));
        QCOMPARE(dark[2], (SRGBColor{170 / 255.0, 183 / 255.0, 207 / 255.0, 1}));
        const std::array<SRGBColor, 3> light = BarColorSets::colors(BarColorSet::navyCream, false);
        QCOMPARE(light[0], (SRGBColor{0x4A / 255.0, 0x5A / 255.0, 0x78 / 255.0, 1}));
    }

    // The stored name must match a raw value exactly, including letter case and spaces. Whatever
    // doesn't match, an absent value included, gives brownSand instead of an error.
    void savedPalette_data() {
        QTest::addColumn<std::optional<QString>>("stored");
        QTest::addColumn<BarColorSet>("set");
        QTest::newRow("none") << std::optional<QString>() << BarColorSet::brownSand;
        QTest::newRow("empty") << std::optional<QString>("") << BarColorSet::brownSand;
        QTest::newRow("letter case differs")
            << std::optional<QString>("NavyCream") << BarColorSet::brownSand;
        QTest::newRow("title instead of name")
            << std::optional<QString>("Navy & Cream") << BarColorSet::brownSand;
        QTest::newRow("surrounding space")
            << std::optional<QString>(" navyCream") << BarColorSet::brownSand;
        QTest::newRow("named") << std::optional<QString>("lavenderOat") << BarColorSet::lavenderOat;
    }
    void savedPalette() {
        QFETCH(std::optional<QString>, stored);
        QFETCH(BarColorSet, set);
        QCOMPARE(BarColorSets::saved(stored), set);
    }
};

// A QCoreApplication is enough because these tests open no window. The .moc file has to be
// included below since the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestDisplaySupport)
#include "tst_displaysupport.moc"

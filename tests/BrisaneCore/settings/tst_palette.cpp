/*
 * Pins down the colours and the glass styles of the panel. The first tests cover how a hex number
 * becomes colour components and which light and dark values belong to each named colour. The
 * others follow a glass style from its stored text, through the fallback for unusable text, to the
 * corner radius and the surface drawn with it. The literals are repeated here on purpose of
 * comparison: changing a value in the palette means changing its row too.
 */
#include "Palette.h"

#include <QtTest>

class TestPalette : public QObject {
    Q_OBJECT
private slots:
    void hexComponents() {
        // The bytes are red, green and blue from the top down: 0x8A is 138, 0x6A is 106 and 0x55
        // is 85, each divided by 255.
        QCOMPARE(SRGBColor::hex(0x8A6A55), (SRGBColor{138 / 255.0, 106 / 255.0, 85 / 255.0, 1}));
        // Full red, no green and the smallest blue step, so swapped channels or a wrong divisor
        // would show.
        QCOMPARE(SRGBColor::hex(0xFF0001), (SRGBColor{1, 0, 1 / 255.0, 1}));
        // Alpha is 1 even for the number 0: it is not read from the hex value.
        QCOMPARE(SRGBColor::hex(0), (SRGBColor{0, 0, 0, 1}));
    }

    void statsPalette_data() {
        QTest::addColumn<AdaptiveColor>("color");
        QTest::addColumn<QString>("name");
        QTest::addColumn<SRGBColor>("light");
        QTest::addColumn<SRGBColor>("dark");
        QTest::newRow("accent") << StatsPalette::accent << "VantorelNeutral"
                                << SRGBColor{0.48, 0.31, 0.22} << SRGBColor{0.82, 0.65, 0.49};
        QTest::newRow("sage") << StatsPalette::sage << "VantorelPressureNormal"
                              << SRGBColor{0.39, 0.49, 0.32} << SRGBColor{0.66, 0.76, 0.55};
        QTest::newRow("amber") << StatsPalette::amber << "VantorelPressureWarning"
                               << SRGBColor{0.69, 0.48, 0.20} << SRGBColor{0.89, 0.70, 0.38};
        QTest::newRow("terracotta") << StatsPalette::terracotta << "VantorelPressureCritical"
                                    << SRGBColor{0.66, 0.32, 0.22} << SRGBColor{0.88, 0.54, 0.40};
        QTest::newRow("weatherRain") << StatsPalette::weatherRain << "VantorelWeatherRain"
                                     << SRGBColor{0.43, 0.53, 0.58} << SRGBColor{0.64, 0.73, 0.77};
    }
    void statsPalette() {
        QFETCH(AdaptiveColor, color);
        QFETCH(QString, name);
        QFETCH(SRGBColor, light);
        QFETCH(SRGBColor, dark);
        QCOMPARE(QString(color.name), name);
        // The argument of color() means dark: false has to give the light value and true the dark
        // one.
        QCOMPARE(color.color(false), light);
        QCOMPARE(color.color(true), dark);
    }

    void glassNames() {
        // The order counts as well as the content, since lists compare position by position.
        QCOMPARE(PanelGlasses::allCases(),
                 (QList<PanelGlass>{PanelGlass::desk, PanelGlass::frost}));
        // Round trip: the raw value of a style must lead back to the same style, or a saved choice
        // would be lost on the next read.
        for (PanelGlass glass : PanelGlasses::allCases())
            QCOMPARE(PanelGlasses::fromRawValue(PanelGlasses::rawValue(glass)), glass);
        QCOMPARE(PanelGlasses::rawValue(PanelGlass::frost), "frost");
        // Title and raw value are separate texts. The title of desk shares nothing with its raw
        // value, so a title must not be stored as the setting.
        QCOMPARE(PanelGlasses::title(PanelGlass::desk), "Liquid Glass");
        QCOMPARE(PanelGlasses::title(PanelGlass::frost), "Frost");
        // Raw values match by exact letter case, so the title "Frost" is not accepted where
        // "frost" is.
        QCOMPARE(PanelGlasses::fromRawValue("Frost"), std::nullopt);
    }

    void savedGlass_data() {
        QTest::addColumn<std::optional<QString>>("stored");
        QTest::addColumn<PanelGlass>("glass");
        QTest::newRow("none") << std::optional<QString>() << PanelGlass::desk;
        QTest::newRow("frost") << std::optional<QString>("frost") << PanelGlass::frost;
        QTest::newRow("desk") << std::optional<QString>("desk") << PanelGlass::desk;
        // fromRawValue gives nothing for this text; saved() turns that into desk, the same result
        // as for a setting that was never stored.
        QTest::newRow("letter case differs") << std::optional<QString>("Frost") << PanelGlass::desk;
        QTest::newRow("unknown") << std::optional<QString>("glass") << PanelGlass::desk;
        QTest::newRow("empty") << std::optional<QString>("") << PanelGlass::desk;
    }
    void savedGlass() {
        QFETCH(std::optional<QString>, stored);
        QFETCH(PanelGlass, glass);
        QCOMPARE(PanelGlasses::saved(stored), glass);
    }

    void cornerRadius_data() {
        QTest::addColumn<PanelGlass>("glass");
        QTest::addColumn<double>("height");
        QTest::addColumn<double>("radius");
        // The radius is half the height until a cap is reached: 30 / 2 = 15, below the cap of both
        // styles.
        QTest::newRow("short desk") << PanelGlass::desk << 30.0 << 15.0;
        QTest::newRow("short frost") << PanelGlass::frost << 30.0 << 15.0;
        // Half of 600 would be 300, so the caps apply: 22 for desk and 20 for frost.
        QTest::newRow("tall desk") << PanelGlass::desk << 600.0 << 22.0;
        QTest::newRow("tall frost") << PanelGlass::frost << 600.0 << 20.0;
        // Half of 42 is 21, which lies between the two caps: frost is cut to 20, while desk keeps
        // 21.
        QTest::newRow("between the caps") << PanelGlass::frost << 42.0 << 20.0;
        QTest::newRow("between the caps, desk") << PanelGlass::desk << 42.0 << 21.0;
    }
    void cornerRadius() {
        QFETCH(PanelGlass, glass);
        QFETCH(double, height);
        QFETCH(double, radius);
        QCOMPARE(PanelGlasses::cornerRadius(glass, height), radius);
        // The surface must carry the same radius with and without a compositor; only its opacity
        // and blur may depend on that.
        QCOMPARE(PanelGlasses::surface(glass, height, true).cornerRadius, radius);
        QCOMPARE(PanelGlasses::surface(glass, height, false).cornerRadius, radius);
    }

    void surface_data() {
        QTest::addColumn<PanelGlass>("glass");
        QTest::addColumn<bool>("composited");
        QTest::addColumn<double>("paneOpacity");
        QTest::addColumn<bool>("blurBehind");
        QTest::newRow("desk") << PanelGlass::desk << true << 0.15 << false;
        QTest::newRow("frost") << PanelGlass::frost << true << 0.5 << true;
        // Without a compositor nothing behind the window can show through, so both styles become
        // fully opaque and frost gives up its blur.
        QTest::newRow("desk, no compositor") << PanelGlass::desk << false << 1.0 << false;
        QTest::newRow("frost, no compositor") << PanelGlass::frost << false << 1.0 << false;
    }
    void surface() {
        QFETCH(PanelGlass, glass);
        QFETCH(bool, composited);
        QFETCH(double, paneOpacity);
        QFETCH(bool, blurBehind);
        // The height is the same for each row because opacity and blur are the subject here;
        // cornerRadius() covers the effect of height.
        const PanelSurface surface = PanelGlasses::surface(glass, 300, composited);
        QCOMPARE(surface.paneOpacity, paneOpacity);
        QCOMPARE(surface.blurBehind, blurBehind);
    }
};

QTEST_GUILESS_MAIN(TestPalette)
#include "tst_palette.moc"

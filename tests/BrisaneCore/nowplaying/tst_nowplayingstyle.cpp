/*
 * Checks the conversion of now-playing styles to and from their stored names, and loading and
 * saving the chosen style. Strict lookup by name gives nothing for an unknown text, while the
 * paths that read a saved choice fall back to compact. Loading and saving run against Defaults, a
 * small in-memory store that counts its writes, so the tests touch no real settings.
 */
#include "NowPlayingStyle.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>

Q_DECLARE_METATYPE(NowPlayingStyle)
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

// A defaults store as the settings file holds it: JSON values by key.
struct Defaults {
    // Tests fill this directly to set up a store; such inserts bypass setValue() and are not
    // counted.
    QJsonObject values;
    int writes = 0;
    // A missing key gives an undefined JSON value, which load() has to cope with.
    QJsonValue value(const QString& key) const { return values.value(key); }
    void setValue(const QString& key, const QJsonValue& value) {
        ++writes;
        values.insert(key, value);
    }
};

} // namespace

class TestNowPlayingStyle : public QObject {
    Q_OBJECT
private slots:
    void cases_data() {
        QTest::addColumn<NowPlayingStyle>("style");
        QTest::addColumn<QString>("rawValue");
        QTest::addColumn<QString>("title");
        // The raw value is what gets stored, so changing one would make choices already saved fall
        // back to compact. The title is separate text.
        QTest::newRow("compact") << NowPlayingStyle::compact << "compact"
                                 << "Compact";
        QTest::newRow("artworkFirst") << NowPlayingStyle::artworkFirst << "artworkFirst"
                                      << "Artwork first";
        QTest::newRow("oneLine") << NowPlayingStyle::oneLine << "oneLine"
                                 << "One line";
        QTest::newRow("turntable") << NowPlayingStyle::turntable << "turntable"
                                   << "Turntable";
    }
    void cases() {
        QFETCH(NowPlayingStyle, style);
        QFETCH(QString, rawValue);
        QFETCH(QString, title);
        QCOMPARE(NowPlayingStyles::rawValue(style), rawValue);
        QCOMPARE(NowPlayingStyles::id(style), rawValue);
        QCOMPARE(NowPlayingStyles::title(style), title);
        QCOMPARE(NowPlayingStyles::fromRawValue(rawValue), style);
        QCOMPARE(NowPlayingStyles::saved(rawValue), style);
    }

    void allCasesInSettingsOrder() {
        // The list comparison covers order and length, so a new style has to be added here as
        // well.
        const QList<NowPlayingStyle> order{NowPlayingStyle::compact, NowPlayingStyle::artworkFirst,
                                           NowPlayingStyle::oneLine, NowPlayingStyle::turntable};
        QCOMPARE(NowPlayingStyles::allCases(), order);
    }

    void unknownRawValues_data() {
        QTest::addColumn<QString>("rawValue");
        QTest::newRow("title instead of raw value") << "Turntable";
        QTest::newRow("wrong case") << "ArtworkFirst";
        QTest::newRow("empty") << "";
        QTest::newRow("surrounding space") << " compact";
        QTest::newRow("unknown") << "vinyl";
    }
    void unknownRawValues() {
        QFETCH(QString, rawValue);
        // The same text goes both ways: the strict lookup reports nothing, the lenient one still
        // yields a style.
        QCOMPARE(NowPlayingStyles::fromRawValue(rawValue), std::nullopt);
        QCOMPARE(NowPlayingStyles::saved(rawValue), NowPlayingStyle::compact);
    }

    void savedNothing() {
        QCOMPARE(NowPlayingStyles::saved(std::nullopt), NowPlayingStyle::compact);
    }

    void load_data() {
        QTest::addColumn<QJsonValue>("stored");
        QTest::addColumn<NowPlayingStyle>("style");
        QTest::newRow("turntable") << QJsonValue("turntable") << NowPlayingStyle::turntable;
        QTest::newRow("one line") << QJsonValue("oneLine") << NowPlayingStyle::oneLine;
        QTest::newRow("wrong case") << QJsonValue("Turntable") << NowPlayingStyle::compact;
        QTest::newRow("empty string") << QJsonValue("") << NowPlayingStyle::compact;
        // Undefined marks the row in which the key is absent altogether.
        QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << NowPlayingStyle::compact;
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << NowPlayingStyle::compact;
        QTest::newRow("number") << QJsonValue(3) << NowPlayingStyle::compact;
        // A usable name inside an array is not unpacked.
        QTest::newRow("array of the name")
            << QJsonValue(QJsonArray{"turntable"}) << NowPlayingStyle::compact;
    }
    void load() {
        QFETCH(QJsonValue, stored);
        QFETCH(NowPlayingStyle, style);
        Defaults defaults;
        if (!stored.isUndefined())
            defaults.values.insert("nowPlayingStyle", stored);
        // A decoy: if load() read another key, the rows expecting compact would get turntable.
        defaults.values.insert("otherStyle", "turntable");
        QCOMPARE(NowPlayingStyles::load(defaults), style);
        // Falling back must not write the default over what is stored.
        QCOMPARE(defaults.writes, 0);
    }

    void saveAndReload() {
        for (NowPlayingStyle style : NowPlayingStyles::allCases()) {
            Defaults defaults;
            // Starts from an unusable number, so the save has to replace an old value and not just
            // fill a gap.
            defaults.values.insert("nowPlayingStyle", 7);
            NowPlayingStyles::save(style, defaults);
            QCOMPARE(defaults.writes, 1);
            // The name is stored as a plain JSON string, the form load() accepts.
            QCOMPARE(defaults.values.value("nowPlayingStyle"),
                     QJsonValue(NowPlayingStyles::rawValue(style)));
            QCOMPARE(NowPlayingStyles::load(defaults), style);
        }
    }
};

QTEST_GUILESS_MAIN(TestNowPlayingStyle)
#include "tst_nowplayingstyle.moc"

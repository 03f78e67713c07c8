/*
 * Checks how ModulePreferences turns stored lists of names into a complete order of the five
 * module kinds plus a hidden and a collapsed set, and how it writes them back. Input goes through
 * two stages: storedList accepts or rejects a JSON value as a whole, then the constructor drops
 * unknown and repeated names and fills in missing kinds. The move tests start from such an object
 * and expect every kind to remain in the order exactly once.
 */
#include "ModulePreferences.h"

#include <QJsonObject>
#include <QtTest>

using Kinds = QList<ModuleKind>;
using KindSet = QSet<ModuleKind>;

static constexpr ModuleKind nowPlaying = ModuleKind::nowPlaying;
static constexpr ModuleKind weather = ModuleKind::weather;
// Unlike its neighbours it does not repeat the enumerator's name, since a file-scope "system"
// would collide with the C library function.
static constexpr ModuleKind systemKind = ModuleKind::system;
static constexpr ModuleKind network = ModuleKind::network;
static constexpr ModuleKind storage = ModuleKind::storage;

static const Kinds defaultOrder{nowPlaying, weather, systemKind, network, storage};

// Both sizes are needed: the list size alone would accept five entries with a repeat, and the set
// size alone would accept a sixth entry that repeats a kind.
static bool holdsEveryKindOnce(const Kinds& order) {
    return order.size() == 5 && KindSet(order.begin(), order.end()).size() == 5;
}

class TestModulePreferences : public QObject {
    Q_OBJECT
private slots:
    void kinds() {
        QCOMPARE(ModuleKinds::allCases(), defaultOrder);
        for (ModuleKind kind : ModuleKinds::allCases())
            QCOMPARE(ModuleKinds::fromRawValue(ModuleKinds::rawValue(kind)), kind);
        QCOMPARE(ModuleKinds::rawValue(nowPlaying), "nowPlaying");
        QCOMPARE(ModuleKinds::title(nowPlaying), "Now Playing");
        QCOMPARE(ModuleKinds::symbol(storage), "externaldrive");
        // Only the exact raw value is accepted, neither another letter case nor the displayed
        // title.
        QCOMPARE(ModuleKinds::fromRawValue("NowPlaying"), std::nullopt);
        QCOMPARE(ModuleKinds::fromRawValue("Now Playing"), std::nullopt);
        QCOMPARE(ModuleKinds::fromRawValue(""), std::nullopt);
    }

    // The rows agree on one filling rule: a missing nowPlaying goes to the front, a missing
    // weather right after nowPlaying, and other missing kinds to the end in default order. So
    // "weather", "network" becomes nowPlaying, weather, network, system, storage.
    void order_data() {
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<Kinds>("order");
        QTest::newRow("empty") << QStringList{} << defaultOrder;
        QTest::newRow("stored before now playing and weather existed")
            << QStringList{"system", "network", "storage"} << defaultOrder;
        QTest::newRow("weather missing goes after now playing")
            << QStringList{"storage", "system", "nowPlaying", "network"}
            << Kinds{storage, systemKind, nowPlaying, weather, network};
        QTest::newRow("repeats and unknown names dropped")
            << QStringList{"weather", "network", "weather", "bogus"}
            << Kinds{nowPlaying, weather, network, systemKind, storage};
        QTest::newRow("complete order kept")
            << QStringList{"network", "storage", "system", "weather", "nowPlaying"}
            << Kinds{network, storage, systemKind, weather, nowPlaying};
        QTest::newRow("now playing last, weather follows it")
            << QStringList{"system", "network", "storage", "nowPlaying"}
            << Kinds{systemKind, network, storage, nowPlaying, weather};
        QTest::newRow("only weather named")
            << QStringList{"storage", "weather"}
            << Kinds{nowPlaying, storage, weather, systemKind, network};
        // "Storage" and "System" are unknown names here, so only the last entry counts and system
        // is filled in after it like any missing kind.
        QTest::newRow("letter case matters")
            << QStringList{"Storage", "System", "storage"}
            << Kinds{nowPlaying, weather, storage, systemKind, network};
        QTest::newRow("all repeated")
            << QStringList{"network", "network", "nowPlaying", "network", "nowPlaying"}
            << Kinds{network, nowPlaying, weather, systemKind, storage};
    }
    void order() {
        QFETCH(QStringList, stored);
        QFETCH(Kinds, order);
        const ModulePreferences preferences(stored);
        QCOMPARE(preferences.order, order);
        QVERIFY(preferences.hidden.isEmpty());
        QVERIFY(preferences.collapsed.isEmpty());
    }

    void sets_data() {
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<KindSet>("kinds");
        QTest::newRow("empty") << QStringList{} << KindSet{};
        QTest::newRow("unknown and repeated")
            << QStringList{"weather", "bogus", "weather", "Storage", ""} << KindSet{weather};
        QTest::newRow("several") << QStringList{"storage", "nowPlaying"}
                                 << KindSet{storage, nowPlaying};
    }
    void sets() {
        QFETCH(QStringList, stored);
        QFETCH(KindSet, kinds);
        QCOMPARE(ModulePreferences({}, stored, {}).hidden, kinds);
        QCOMPARE(ModulePreferences({}, {}, stored).collapsed, kinds);
        // The hidden list must not leak into the collapsed set, which the two checks above would
        // not notice.
        QCOMPARE(ModulePreferences({}, stored, {}).collapsed, KindSet{});
    }

    // Covers all four combinations: weather is only hidden, system only collapsed, storage both,
    // and the other two neither. Just those last two are active.
    void active() {
        const ModulePreferences preferences({}, {"weather", "storage"}, {"storage", "system"});
        QVERIFY(preferences.isActive(nowPlaying));
        QVERIFY(preferences.isActive(network));
        QVERIFY(!preferences.isActive(weather));
        QVERIFY(!preferences.isActive(systemKind));
        QVERIFY(!preferences.isActive(storage));
    }

    void storedForm() {
        const ModulePreferences preferences({"storage", "network"}, {"weather", "storage"},
                                            {"system"});
        // The filled-in order is what gets written, so two names given become five stored.
        QCOMPARE(preferences.storedOrder(),
                 (QJsonArray{"nowPlaying", "weather", "storage", "network", "system"}));
        // A QSet has no fixed iteration order, so the written array needs an order of its own for
        // this comparison to hold on every run.
        QCOMPARE(preferences.storedHidden(), (QJsonArray{"weather", "storage"}));
        QCOMPARE(preferences.storedCollapsed(), QJsonArray{"system"});
        QCOMPARE(ModulePreferences().storedHidden(), QJsonArray{});

        const ModulePreferences reread = ModulePreferences::stored(
            preferences.storedOrder(), preferences.storedHidden(), preferences.storedCollapsed());
        QCOMPARE(reread, preferences);
    }

    // The keys are compared with literals, so renaming one fails here instead of silently
    // orphaning values stored under the old name.
    void storedKeys() {
        QCOMPARE(QString(ModulePreferences::orderKey), "moduleOrder");
        QCOMPARE(QString(ModulePreferences::hiddenKey), "hiddenModules");
        QCOMPARE(QString(ModulePreferences::collapsedKey), "collapsedModules");
    }

    void storedList_data() {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<QStringList>("list");
        QTest::newRow("absent") << QJsonValue(QJsonValue::Undefined) << QStringList{};
        QTest::newRow("null") << QJsonValue() << QStringList{};
        QTest::newRow("string") << QJsonValue("system") << QStringList{};
        QTest::newRow("number") << QJsonValue(3) << QStringList{};
        QTest::newRow("object") << QJsonValue(QJsonObject{{"system", true}}) << QStringList{};
        // One element that is not a string rejects the whole list, including the valid "storage"
        // before it.
        QTest::newRow("array with a number")
            << QJsonValue(QJsonArray{"storage", 3}) << QStringList{};
        QTest::newRow("array with a nested array")
            << QJsonValue(QJsonArray{"storage", QJsonArray{"system"}}) << QStringList{};
        QTest::newRow("empty array") << QJsonValue(QJsonArray{}) << QStringList{};
        // Unknown and repeated names pass through at this stage; dropping them is left to the
        // constructor.
        QTest::newRow("strings") << QJsonValue(QJsonArray{"storage", "bogus", "storage"})
                                 << QStringList{"storage", "bogus", "storage"};
    }
    void storedList() {
        QFETCH(QJsonValue, value);
        QFETCH(QStringList, list);
        QCOMPARE(ModulePreferences::storedList(value), list);
    }

    // Each value holds a usable name, which shows that nothing is salvaged: keeping "storage" from
    // the first would put it ahead of system and network, and the order would no longer be the
    // default.
    void wrongTypedStorage() {
        const ModulePreferences preferences = ModulePreferences::stored(
            QJsonArray{"storage", 1}, QJsonValue("weather"), QJsonArray{"system", false});
        QCOMPARE(preferences, ModulePreferences());
        QCOMPARE(preferences.order, defaultOrder);
    }

    void move_data() {
        QTest::addColumn<QList<qsizetype>>("offsets");
        QTest::addColumn<qsizetype>("destination");
        QTest::addColumn<Kinds>("order");
        QTest::newRow("last to top") << QList<qsizetype>{4} << qsizetype(0)
                                     << Kinds{storage, nowPlaying, weather, systemKind, network};
        QTest::newRow("first to end") << QList<qsizetype>{0} << qsizetype(5)
                                      << Kinds{weather, systemKind, network, storage, nowPlaying};
        // The destination is a gap counted before anything is lifted out. Gap 3 lies between
        // network and system; once weather is gone it becomes index 2, so weather lands just after
        // system.
        QTest::newRow("down by one") << QList<qsizetype>{1} << qsizetype(3)
                                     << Kinds{nowPlaying, systemKind, weather, network, storage};
        QTest::newRow("onto itself") << QList<qsizetype>{2} << qsizetype(2) << defaultOrder;
        // Gaps 2 and 3 are the two sides of the item at offset 2, so both leave the order as it
        // was.
        QTest::newRow("just below itself") << QList<qsizetype>{2} << qsizetype(3) << defaultOrder;
        // The moved kinds keep their order in the list, not that of the offsets. Gap 4 less the
        // two lifted out gives index 2 in weather, network, storage, so nowPlaying and system go
        // in before storage.
        QTest::newRow("two apart, kept in order")
            << QList<qsizetype>{2, 0} << qsizetype(4)
            << Kinds{weather, network, nowPlaying, systemKind, storage};
        // A repeated offset counts once. Subtracting it twice from gap 5 would give index 3 and
        // put weather before storage instead of last.
        QTest::newRow("repeated offset")
            << QList<qsizetype>{1, 1} << qsizetype(5)
            << Kinds{nowPlaying, systemKind, network, storage, weather};
        QTest::newRow("offsets outside the list")
            << QList<qsizetype>{-1, 5, 9} << qsizetype(0) << defaultOrder;
        // A destination beyond the list acts like 5, the gap after the last item.
        QTest::newRow("destination past the end")
            << QList<qsizetype>{0} << qsizetype(12)
            << Kinds{weather, systemKind, network, storage, nowPlaying};
    }
    void move() {
        QFETCH(QList<qsizetype>, offsets);
        QFETCH(qsizetype, destination);
        QFETCH(Kinds, order);
        ModulePreferences preferences;
        preferences.move(offsets, destination);
        QCOMPARE(preferences.order, order);
        QVERIFY(holdsEveryKindOnce(preferences.order));
    }

    // The filled-in order is nowPlaying, weather, network, storage, system, so system goes to the
    // top and back. Comparing the whole objects at the end also shows that the hidden weather
    // survives both moves.
    void moveLastToTopAndBack() {
        ModulePreferences preferences({"network", "storage", "system"}, {"weather"}, {});
        const ModulePreferences start = preferences;
        preferences.move({4}, 0);
        QCOMPARE(preferences.order.first(), start.order.last());
        preferences.move({0}, 5);
        QCOMPARE(preferences, start);
    }

    void equality() {
        QCOMPARE(ModulePreferences(), ModulePreferences({}, {}, {}));
        QVERIFY(ModulePreferences() != ModulePreferences({"system", "nowPlaying", "weather"}));
        QVERIFY(ModulePreferences() != ModulePreferences({}, {"system"}));
        // The same kind sits in different sets, so equality has to compare hidden and collapsed
        // separately.
        QVERIFY(ModulePreferences({}, {"system"}) != ModulePreferences({}, {}, {"system"}));
    }
};

// The guiless main creates a QCoreApplication, so the tests run without a display. The moc include
// after it is needed because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestModulePreferences)
#include "tst_modulepreferences.moc"

/*
 * Checks how settings move once from a previous domain to the current one. isDone() reads a marker
 * inside the current domain, and plan() either returns nothing, when that marker counts as set, or
 * says which domain to write and whether to copy the cache. The planned domain contains the marker
 * itself, so writing it is what keeps a later run from migrating again.
 */
#include "SettingsMigration.h"

#include <QJsonArray>
#include <QtTest>

using OptionalPlan = std::optional<SettingsMigration::Plan>;

namespace {
// The domain is taken by value, so the caller's object stays unchanged. insert() replaces a marker
// that is already there, which lets a row override it.
QJsonObject withMarker(QJsonObject domain, const QJsonValue& marker = true) {
    domain.insert(SettingsMigration::marker, marker);
    return domain;
}
} // namespace

class TestSettingsMigration : public QObject {
    Q_OBJECT
private slots:
    void isDone_data() {
        QTest::addColumn<QJsonObject>("current");
        QTest::addColumn<bool>("expected");
        QTest::newRow("empty") << QJsonObject() << false;
        QTest::newRow("true") << withMarker({}) << true;
        QTest::newRow("false") << withMarker({}, false) << false;
        // A number counts as set when it is not zero. The 0.5 in the next row would be lost if it
        // were cut to an integer first.
        QTest::newRow("one") << withMarker({}, 1) << true;
        QTest::newRow("fraction") << withMarker({}, 0.5) << true;
        QTest::newRow("zero") << withMarker({}, 0) << false;
        // Strings do not count whatever they say, and neither do null or an array that holds true.
        QTest::newRow("string true") << withMarker({}, QStringLiteral("true")) << false;
        QTest::newRow("string one") << withMarker({}, QStringLiteral("1")) << false;
        QTest::newRow("null") << withMarker({}, QJsonValue()) << false;
        QTest::newRow("array") << withMarker({}, QJsonArray{true}) << false;
        QTest::newRow("other keys only") << QJsonObject{{"panelWidth", 300}} << false;
    }
    void isDone() {
        QFETCH(QJsonObject, current);
        QFETCH(bool, expected);
        QCOMPARE(SettingsMigration::isDone(current), expected);
    }

    void plan_data() {
        QTest::addColumn<QJsonObject>("current");
        QTest::addColumn<QJsonObject>("previous");
        QTest::addColumn<bool>("newCache");
        QTest::addColumn<bool>("oldCache");
        QTest::addColumn<OptionalPlan>("expected");
        // The two domains share panelWidth with different values, 312 and 260, and the other keys
        // exist only in the old one. A merge of the two would therefore differ from both expected
        // results.
        const QJsonObject old{{"panelWidth", 312}, {"keepsOpen", true}, {"weatherStyle", "card"}};
        const QJsonObject mine{{"panelWidth", 260}};
        QTest::newRow("fresh new domain takes the old keys")
            << QJsonObject() << old << false << false << OptionalPlan({false, withMarker(old)});
        // One key in the current domain is enough to keep it as it is: panelWidth stays 260, and
        // keepsOpen and weatherStyle are not filled in from the old one.
        QTest::newRow("existing new domain kept, old ignored")
            << mine << old << false << false << OptionalPlan({false, withMarker(mine)});
        // With nothing to move there is still a plan, because the marker has to be written.
        QTest::newRow("both empty") << QJsonObject() << QJsonObject() << false << false
                                    << OptionalPlan({false, withMarker({})});
        // The marker is looked at before the caches: a missing new cache does not bring the
        // migration back.
        QTest::newRow("marker true: nothing, even with a cache to copy")
            << withMarker(mine) << old << false << true << OptionalPlan();
        QTest::newRow("marker as number")
            << withMarker(mine, 1) << old << false << true << OptionalPlan();
        QTest::newRow("marker as string does not count")
            << withMarker(mine, QStringLiteral("yes")) << old << false << false
            << OptionalPlan({false, withMarker(mine)});
        QTest::newRow("marker false is replaced by true")
            << withMarker(mine, false) << old << false << false
            << OptionalPlan({false, withMarker(mine)});
        // The flag is true just for this combination, an old cache without a new one. Domain and
        // cache are decided separately.
        QTest::newRow("old cache copied when the new one is missing")
            << QJsonObject() << old << false << true << OptionalPlan({true, withMarker(old)});
        QTest::newRow("new cache present: not copied over")
            << QJsonObject() << old << true << true << OptionalPlan({false, withMarker(old)});
        QTest::newRow("no old cache")
            << QJsonObject() << old << false << false << OptionalPlan({false, withMarker(old)});
    }
    void plan() {
        QFETCH(QJsonObject, current);
        QFETCH(QJsonObject, previous);
        QFETCH(bool, newCache);
        QFETCH(bool, oldCache);
        QFETCH(OptionalPlan, expected);
        const OptionalPlan actual = SettingsMigration::plan(current, previous, newCache, oldCache);
        // QCOMPARE leaves the function when it fails, so past this line both optionals agree and
        // expected may be dereferenced wherever actual holds a plan.
        QCOMPARE(actual.has_value(), expected.has_value());
        if (actual) {
            QCOMPARE(actual->copyCache, expected->copyCache);
            QCOMPARE(actual->domain, expected->domain);
        }
    }
};

QTEST_GUILESS_MAIN(TestSettingsMigration)
#include "tst_settingsmigration.moc"

/*
 * Checks how a single setting is read from the JSON defaults file, kept in memory, written back
 * and announced through its owner's signal. A test first writes a file with store(), then builds
 * settings on defaults(), and finally reads the disk again through stored(). That order is needed
 * because defaults() opens the file on its first call and keeps the same object for the rest of
 * the test. Two rules run through the cases: a damaged value reads as the default without being
 * touched, and assign() writes even when it has no change to announce.
 */
#include "DefaultsFile.h"
#include "Palette.h"
#include "StoredSetting.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

// Stands for the model whose signal a setting announces its changes through.
class Owner : public QObject {
    Q_OBJECT
signals:
    void changed();
};

// Serves both as the domain name and as the file name: store() has to write to domain + ".json",
// where DefaultsFile looks for it.
static const QString domain = QStringLiteral("studio.hushwell.vantorel");

class StoredSettingTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void booleanReads_data();
    void booleanReads();
    void namedReads_data();
    void namedReads();
    void wrongTypeCostsOnlyItsSetting();
    void announcesOnlyChanges_data();
    void announcesOnlyChanges();
    void everyAssignmentWritesThrough();
    void mirrorStoresNothing();

private:
    void store(const QJsonObject& values);
    QJsonObject stored() const;
    DefaultsFile& defaults();

    // Declared before the defaults so that the folder outlives the object that works in it.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<DefaultsFile> m_defaults;
    Owner m_owner;
};

// Runs before each test function and each data row. The old defaults go first because they belong
// to the old folder, and the next call to defaults() then opens the new one.
void StoredSettingTest::init() {
    m_defaults.reset();
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

// Has to run before the test's first defaults() call. The QFile closes when it goes out of scope,
// so the text is on disk before anything reads it.
void StoredSettingTest::store(const QJsonObject& values) {
    QFile file(m_dir->path() + "/" + domain + ".json");
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QJsonDocument(values).toJson());
}

QJsonObject StoredSettingTest::stored() const {
    // A fresh DefaultsFile reads the disk, so the checks see what was really written and not what
    // m_defaults holds in memory.
    return DefaultsFile(domain, m_dir->path()).persistentDomain(domain);
}

// Opened after the test has stored its file, as the program reads it once at start.
DefaultsFile& StoredSettingTest::defaults() {
    if (!m_defaults)
        m_defaults = std::make_unique<DefaultsFile>(domain, m_dir->path());
    return *m_defaults;
}

// Undefined means the key is left out of the file. In the wrong-type rows the fallback is the
// opposite of what a lenient conversion would give: the string "false" must read as true, and the
// number 1 as false.
void StoredSettingTest::booleanReads_data() {
    QTest::addColumn<QJsonValue>("value");
    QTest::addColumn<bool>("fallback");
    QTest::addColumn<bool>("expected");
    QTest::newRow("absent, default on") << QJsonValue(QJsonValue::Undefined) << true << true;
    QTest::newRow("absent, default off") << QJsonValue(QJsonValue::Undefined) << false << false;
    QTest::newRow("false") << QJsonValue(false) << true << false;
    QTest::newRow("true") << QJsonValue(true) << false << true;
    QTest::newRow("string") << QJsonValue("false") << true << true;
    QTest::newRow("number") << QJsonValue(1) << false << false;
    QTest::newRow("null") << QJsonValue(QJsonValue::Null) << true << true;
    QTest::newRow("array") << QJsonValue(QJsonArray{true}) << false << false;
}

void StoredSettingTest::booleanReads() {
    QFETCH(QJsonValue, value);
    QFETCH(bool, fallback);
    if (!value.isUndefined())
        store({{"flag", value}});
    // The defaults are opened while the arguments are evaluated, after store() has run, so the
    // setting sees the row's value.
    const StoredSetting<bool> setting(defaults(), StoredForms::boolean("flag", fallback), &m_owner,
                                      &Owner::changed);
    QTEST(setting.value(), "expected");
}

void StoredSettingTest::namedReads_data() {
    QTest::addColumn<QJsonValue>("value");
    QTest::addColumn<PanelGlass>("expected");
    QTest::newRow("absent") << QJsonValue(QJsonValue::Undefined) << PanelGlass::desk;
    QTest::newRow("frost") << QJsonValue("frost") << PanelGlass::frost;
    // Names match exactly, including case: "Frost" is not a known name and gives desk, as a
    // missing key does.
    QTest::newRow("letter case") << QJsonValue("Frost") << PanelGlass::desk;
    QTest::newRow("number") << QJsonValue(1) << PanelGlass::desk;
    QTest::newRow("array") << QJsonValue(QJsonArray{"frost"}) << PanelGlass::desk;
}

void StoredSettingTest::namedReads() {
    QFETCH(QJsonValue, value);
    if (!value.isUndefined())
        store({{"glass", value}});
    // The two functions convert between the stored text and the enum value, one for each
    // direction, so they must agree on the names.
    const StoredSetting<PanelGlass> setting(
        defaults(), StoredForms::named("glass", &PanelGlasses::saved, &PanelGlasses::rawValue),
        &m_owner, &Owner::changed);
    QTEST(setting.value(), "expected");
}

void StoredSettingTest::wrongTypeCostsOnlyItsSetting() {
    // The flag has the wrong type, two neighbours are good, and "unrelated" belongs to no setting
    // in this test. The last must survive a write as well.
    store({{"flag", "yes"}, {"other", false}, {"glass", "frost"}, {"unrelated", 3}});
    StoredSetting<bool> flag(defaults(), StoredForms::boolean("flag", true), &m_owner,
                             &Owner::changed);
    const StoredSetting<bool> other(defaults(), StoredForms::boolean("other", true), &m_owner,
                                    &Owner::changed);
    const StoredSetting<PanelGlass> glass(
        defaults(), StoredForms::named("glass", &PanelGlasses::saved, &PanelGlasses::rawValue),
        &m_owner, &Owner::changed);
    QCOMPARE(flag.value(), true);
    QCOMPARE(other.value(), false);
    QCOMPARE(glass.value(), PanelGlass::frost);
    // Reading leaves the damaged value alone; the next assignment replaces it and only it.
    QCOMPARE(stored().value("flag"), QJsonValue("yes"));
    // The flag read as true, its default, so this is a real change. The whole file is compared
    // afterwards to show that the write touched just this key.
    flag.assign(false);
    QCOMPARE(
        stored(),
        (QJsonObject{{"flag", false}, {"other", false}, {"glass", "frost"}, {"unrelated", 3}}));
}

// The counts start from a default of false. "There and back" goes false, true, false and so
// announces twice, while assigning true twice announces once.
void StoredSettingTest::announcesOnlyChanges_data() {
    QTest::addColumn<QJsonObject>("file");
    QTest::addColumn<QList<bool>>("assigned");
    QTest::addColumn<int>("announced");
    QTest::newRow("the default again") << QJsonObject() << QList<bool>{false} << 0;
    QTest::newRow("a new value") << QJsonObject() << QList<bool>{true} << 1;
    QTest::newRow("a new value twice") << QJsonObject() << QList<bool>{true, true} << 1;
    QTest::newRow("there and back") << QJsonObject() << QList<bool>{true, false} << 2;
    QTest::newRow("the stored value") << QJsonObject{{"flag", true}} << QList<bool>{true} << 0;
    // A damaged value reads as the default, so assigning the default changes nothing.
    QTest::newRow("the default over a damaged value")
        << QJsonObject{{"flag", "true"}} << QList<bool>{false} << 0;
}

void StoredSettingTest::announcesOnlyChanges() {
    QFETCH(QJsonObject, file);
    QFETCH(QList<bool>, assigned);
    store(file);
    StoredSetting<bool> setting(defaults(), StoredForms::boolean("flag", false), &m_owner,
                                &Owner::changed);
    // Set up after the setting is built, so that just the assignments are counted.
    QSignalSpy announced(&m_owner, &Owner::changed);
    for (bool value : assigned)
        setting.assign(value);
    // constLast() needs a list that is not empty, so a new row must assign at least one value.
    QCOMPARE(setting.value(), assigned.constLast());
    QTEST(int(announced.size()), "announced");
}

void StoredSettingTest::everyAssignmentWritesThrough() {
    store({{"flag", "true"}});
    StoredSetting<bool> setting(defaults(), StoredForms::boolean("flag", false), &m_owner,
                                &Owner::changed);
    // Equal to what was read, and still written: the file now holds a real Boolean.
    setting.assign(false);
    QCOMPARE(stored().value("flag"), QJsonValue(false));
    setting.assign(true);
    QCOMPARE(stored().value("flag"), QJsonValue(true));
    StoredSetting<PanelGlass> glass(
        defaults(), StoredForms::named("glass", &PanelGlasses::saved, &PanelGlasses::rawValue),
        &m_owner, &Owner::changed);
    glass.assign(PanelGlass::frost);
    QCOMPARE(stored().value("glass"), QJsonValue("frost"));
    // The default is written out by name too and does not remove the key.
    glass.assign(PanelGlass::desk);
    QCOMPARE(stored().value("glass"), QJsonValue("desk"));
}

void StoredSettingTest::mirrorStoresNothing() {
    StoredSetting<bool> setting(defaults(), StoredForms::boolean("flag", false), &m_owner,
                                &Owner::changed);
    QSignalSpy announced(&m_owner, &Owner::changed);
    // mirror() changes the value in memory and announces it but leaves the file alone. The second
    // call brings no change and so no second signal.
    setting.mirror(true);
    setting.mirror(true);
    QCOMPARE(setting.value(), true);
    QCOMPARE(announced.size(), 1);
    // This test never calls store(), so stored() also has to cope with a folder that has no file
    // yet.
    QVERIFY(!stored().contains("flag"));
    // A later assignment stores the value and announces only a change.
    setting.assign(true);
    QCOMPARE(stored().value("flag"), QJsonValue(true));
    QCOMPARE(announced.size(), 1);
}

QTEST_GUILESS_MAIN(StoredSettingTest)
#include "tst_storedsetting.moc"

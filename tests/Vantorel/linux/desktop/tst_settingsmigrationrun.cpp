/*
 * Runs the settings migration on real files in a temporary folder and checks what it leaves on
 * disk. The table-driven case lays out old and new settings and caches, runs the migration once
 * and compares settings, cache, file modes and the untouched old files. The other cases cover a
 * repeated run and two failures, after which the marker must be absent so that a later run can try
 * again. Each case works in the folder that init() creates for it.
 */
#include "DefaultsFile.h"
#include "FileTesting.h"
#include "SettingsMigration.h"
#include "SettingsMigrationRun.h"

#include <QJsonDocument>
#include <QTemporaryDir>
#include <QtTest>

namespace {
const QString oldDomain = SettingsMigration::oldDomain;
const QString newDomain = SettingsMigration::newDomain;

// The folders on the way to the file are made first, and a folder that could not be made shows up
// as a failed open. The file is closed on return, so the code under test finds the data on disk.
bool write(const QString& path, const QByteArray& data) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

// Works on a copy of the domain and returns it with the marker as a boolean true, the form a
// completed run is expected to store.
QJsonObject marked(QJsonObject domain) {
    domain.insert(SettingsMigration::marker, true);
    return domain;
}
} // namespace

class TestSettingsMigrationRun : public QObject {
    Q_OBJECT
private slots:
    // Called before each test function and each data row. Replacing the optional's value destroys
    // the previous QTemporaryDir, which deletes its folder, so no row sees files of the row
    // before.
    void init() {
        m_dir.emplace();
        QVERIFY(m_dir->isValid());
    }

    void run_data() {
        // Null byte arrays mean "no such file".
        QTest::addColumn<QByteArray>("oldSettings");
        QTest::addColumn<QByteArray>("newSettings");
        QTest::addColumn<QByteArray>("oldCache");
        QTest::addColumn<QByteArray>("newCache");
        QTest::addColumn<QJsonObject>("expectedSettings");
        QTest::addColumn<QByteArray>("expectedCache");
        const QByteArray old = R"({"panelWidth": 312, "keepsOpen": true, "weatherStyle": "card"})";
        const QJsonObject oldObject = QJsonDocument::fromJson(old).object();
        const QByteArray mine = R"({"panelWidth": 260})";
        const QByteArray cache = "{\"fetchedAt\": 1765766400, \"hours\": []}\n";
        QTest::newRow("first start takes everything over")
            << old << QByteArray() << cache << QByteArray() << marked(oldObject) << cache;
        // The two domains are not merged: panelWidth stays 260 instead of 312, and keepsOpen and
        // weatherStyle do not appear in the result.
        QTest::newRow("new settings kept, old ignored")
            << old << mine << QByteArray() << QByteArray() << marked({{"panelWidth", 260}})
            << QByteArray();
        QTest::newRow("nothing to carry over") << QByteArray() << QByteArray() << QByteArray()
                                               << QByteArray() << marked({}) << QByteArray();
        QTest::newRow("already done: no copy although the old cache exists")
            << old << QByteArray(R"({"vantorelMigrationDone": true})") << cache << QByteArray()
            << marked({}) << QByteArray();
        // A number 1 as the marker counts as done. The expected object keeps it as 1, which shows
        // that the settings were not rewritten with a boolean.
        QTest::newRow("already done: a damaged old domain is not even read")
            << QByteArray("{not json") << QByteArray(R"({"vantorelMigrationDone": 1})")
            << QByteArray() << QByteArray() << QJsonObject{{"vantorelMigrationDone", 1}}
            << QByteArray();
        QTest::newRow("damaged old domain read as empty and left in place")
            << QByteArray("{not json") << QByteArray() << QByteArray() << QByteArray() << marked({})
            << QByteArray();
        // The string "true" is no marker, so the migration runs: the old cache is copied, the
        // existing 260 is kept and the string gives way to a boolean true.
        QTest::newRow("marker as a string does not count")
            << old << QByteArray(R"({"vantorelMigrationDone": "true", "panelWidth": 260})") << cache
            << QByteArray() << marked({{"panelWidth", 260}}) << cache;
        QTest::newRow("new cache not overwritten")
            << old << QByteArray() << cache << QByteArray("mine") << marked(oldObject)
            << QByteArray("mine");
    }
    void run() {
        QFETCH(QByteArray, oldSettings);
        QFETCH(QByteArray, newSettings);
        QFETCH(QByteArray, oldCache);
        QFETCH(QByteArray, newCache);
        QFETCH(QJsonObject, expectedSettings);
        QFETCH(QByteArray, expectedCache);
        // The config folder holds the settings, one JSON file per domain, and the support folder
        // holds the caches.
        const QString config = m_dir->filePath(QStringLiteral("config"));
        const QString support = m_dir->filePath(QStringLiteral("support"));
        const QString oldSettingsPath = config + u'/' + oldDomain + QStringLiteral(".json");
        const QString oldCachePath = support + QStringLiteral("/Lintrel/weather.json");
        const QString newCachePath = support + QStringLiteral("/Vantorel/weather.json");
        if (!oldSettings.isNull())
            QVERIFY(write(oldSettingsPath, oldSettings));
        if (!newSettings.isNull())
            QVERIFY(write(config + u'/' + newDomain + QStringLiteral(".json"), newSettings));
        if (!oldCache.isNull())
            QVERIFY(write(oldCachePath, oldCache));
        if (!newCache.isNull())
            QVERIFY(write(newCachePath, newCache));

        DefaultsFile defaults(newDomain, config);
        QString error;
        QVERIFY(SettingsMigrationRun::run(defaults, oldDomain, newDomain, support, &error));
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(defaults.persistentDomain(newDomain), expectedSettings);
        // A second DefaultsFile on the same folder must give the same answer, which shows that the
        // result reached the disk and not just the first object's memory.
        QCOMPARE(DefaultsFile(newDomain, config).persistentDomain(newDomain), expectedSettings);
        QCOMPARE(contents(newCachePath), expectedCache);
        // QByteArray compares null and empty as equal, so the line above would accept an empty
        // file where none is expected. The existence check tells the two apart.
        QCOMPARE(QFile::exists(newCachePath), !expectedCache.isNull());
        // Modes are checked just where the run itself created the cache. A cache laid out by
        // write() has whatever mode the umask gave it.
        if (newCache.isNull() && !expectedCache.isNull()) {
            QCOMPARE(modeOf(newCachePath), mode_t(0600));
            QCOMPARE(modeOf(QFileInfo(newCachePath).path()), mode_t(0700));
        }
        // The former product's files stay as they were.
        QCOMPARE(contents(oldSettingsPath), oldSettings);
        QCOMPARE(contents(oldCachePath), oldCache);
    }

    // The marker from the first run must stop the second. In between, panelWidth changes from the
    // migrated 312 to 200 and an old cache appears; the second run must neither bring back 312 nor
    // copy the cache.
    void runsOnlyOnce() {
        const QString config = m_dir->filePath(QStringLiteral("config"));
        const QString support = m_dir->filePath(QStringLiteral("support"));
        QVERIFY(
            write(config + u'/' + oldDomain + QStringLiteral(".json"), R"({"panelWidth": 312})"));
        DefaultsFile defaults(newDomain, config);
        QVERIFY(SettingsMigrationRun::run(defaults, oldDomain, newDomain, support));
        QVERIFY(defaults.setValue(QStringLiteral("panelWidth"), 200));
        QVERIFY(write(support + QStringLiteral("/Lintrel/weather.json"), "late"));
        QVERIFY(SettingsMigrationRun::run(defaults, oldDomain, newDomain, support));
        QCOMPARE(defaults.value(QStringLiteral("panelWidth")), QJsonValue(200));
        QVERIFY(!QFile::exists(support + QStringLiteral("/Vantorel/weather.json")));
    }

    void folderThatCannotBeMadeStopsWithoutMarker() {
        const QString config = m_dir->filePath(QStringLiteral("config"));
        const QString support = m_dir->filePath(QStringLiteral("support"));
        // A regular file at this path keeps the cache folder from being created.
        const QString blocker = support + QStringLiteral("/Vantorel");
        QVERIFY(
            write(config + u'/' + oldDomain + QStringLiteral(".json"), R"({"panelWidth": 312})"));
        QVERIFY(write(support + QStringLiteral("/Lintrel/weather.json"), "cache"));
        QVERIFY(write(blocker, "a file where the folder belongs"));

        DefaultsFile defaults(newDomain, config);
        QString error;
        QVERIFY(!SettingsMigrationRun::run(defaults, oldDomain, newDomain, support, &error));
        QVERIFY(!error.isEmpty());
        // The failure must leave no partial result: no settings in the object and, checked next,
        // no settings file on disk.
        QVERIFY(defaults.persistentDomain(newDomain).isEmpty());
        QVERIFY(!QFile::exists(config + u'/' + newDomain + QStringLiteral(".json")));
        QCOMPARE(contents(blocker), QByteArray("a file where the folder belongs"));

        // With the obstacle gone, a fresh DefaultsFile plays the next start. Because no marker was
        // stored, that run carries over both the width of 312 and the cache.
        QVERIFY(QFile::remove(blocker));
        DefaultsFile later(newDomain, config);
        QVERIFY(SettingsMigrationRun::run(later, oldDomain, newDomain, support, &error));
        QCOMPARE(later.persistentDomain(newDomain), marked({{"panelWidth", 312}}));
        QCOMPARE(contents(support + QStringLiteral("/Vantorel/weather.json")), QByteArray("cache"));
    }

    void unreadableOldCacheStopsWithoutMarker() {
        const QString config = m_dir->filePath(QStringLiteral("config"));
        const QString support = m_dir->filePath(QStringLiteral("support"));
        // A folder in place of the old cache file exists but cannot be read as a file.
        QVERIFY(QDir().mkpath(support + QStringLiteral("/Lintrel/weather.json")));
        DefaultsFile defaults(newDomain, config);
        QString error;
        QVERIFY(!SettingsMigrationRun::run(defaults, oldDomain, newDomain, support, &error));
        QVERIFY(!error.isEmpty());
        // Read through a new DefaultsFile, so that a marker already written to disk would be
        // noticed.
        QVERIFY(!SettingsMigration::isDone(
            DefaultsFile(newDomain, config).persistentDomain(newDomain)));
        QVERIFY(!QFile::exists(support + QStringLiteral("/Vantorel/weather.json")));
    }

private:
    std::optional<QTemporaryDir> m_dir;
};

QTEST_GUILESS_MAIN(TestSettingsMigrationRun)
#include "tst_settingsmigrationrun.moc"

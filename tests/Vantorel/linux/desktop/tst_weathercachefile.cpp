/*
 * Checks that WeatherCacheFile stores a weather cache under a given data folder, gives it back
 * unchanged and answers with nothing when the file is missing, damaged or too large. init gives
 * each test and data row a new temporary folder and a WeatherCacheFile on it, so no row sees what
 * an earlier one wrote. Two tests bypass write and put bytes at path() themselves, which needs the
 * Vantorel folder made first.
 */
#include "FileTesting.h"
#include "Fixtures.h"
#include "WeatherCacheFile.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

class WeatherCacheFileTest : public QObject {
    Q_OBJECT
private slots:
    void init() {
        m_dir = std::make_unique<QTemporaryDir>();
        m_file = std::make_unique<WeatherCacheFile>(m_dir->path());
    }

    void path() {
        QCOMPARE(m_file->path(), m_dir->path() + "/Vantorel/weather.json");
        // standard() takes its folder from this variable, which stays set for the rest of the run.
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_dir->path() + "/data"));
        QCOMPARE(WeatherCacheFile::standard().path(),
                 m_dir->path() + "/data/Vantorel/weather.json");
    }

    // Written privately, read back whole.
    void roundTrip() {
        const std::optional<WeatherCache> cache =
            WeatherCache::decode(fixture("weather/weather-cache.json"));
        QVERIFY(cache);
        QCOMPARE(m_file->read(), std::optional<WeatherCache>());
        m_file->write(*cache);
        QCOMPARE(modeOf(m_dir->path() + "/Vantorel"), mode_t(0700));
        QCOMPARE(modeOf(m_file->path()), mode_t(0600));
        QCOMPARE(m_file->read(), cache);
        // A helper file left beside the cache by write would show in this list.
        QCOMPARE(QDir(m_dir->path() + "/Vantorel").entryList(QDir::Files),
                 QStringList{"weather.json"});
    }

    void unusable_data() {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray good = fixture("weather/weather-cache.json");
        QTest::newRow("garbage") << QByteArray("\x89PNG\r\n\x1a\n garbage");
        QTest::newRow("cut off") << good.left(good.size() - 10);
        QTest::newRow("another program's JSON") << QByteArray(R"({"snapshot": 3, "cell": "x"})");
        QTest::newRow("empty") << QByteArray();
        // Trailing spaces keep the JSON valid, so the size alone, exactly maximumSize, makes it
        // unusable.
        QTest::newRow("128 KiB") << good + QByteArray(WeatherCache::maximumSize - good.size(), ' ');
    }
    void unusable() {
        QFETCH(QByteArray, bytes);
        QVERIFY(QDir().mkpath(m_dir->path() + "/Vantorel"));
        QFile file(m_file->path());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        QCOMPARE(m_file->read(), std::optional<WeatherCache>());
    }

    // Just under the limit is still read.
    void largestRead() {
        const QByteArray good = fixture("weather/weather-cache.json").trimmed();
        QVERIFY(QDir().mkpath(m_dir->path() + "/Vantorel"));
        QFile file(m_file->path());
        QVERIFY(file.open(QIODevice::WriteOnly));
        // One byte below the size that unusable() sees refused, which pins the limit to a single
        // byte.
        file.write(good + QByteArray(WeatherCache::maximumSize - 1 - good.size(), ' '));
        file.close();
        QCOMPARE(file.size(), WeatherCache::maximumSize - 1);
        QVERIFY(m_file->read());
    }

    // A folder that cannot be made leaves everything as it was, silently.
    void unwritable() {
        // A plain file in the folder's place stops the folder from being made even for root, whom
        // permission bits would not hold back.
        QFile blocker(m_dir->path() + "/Vantorel");
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        m_file->write(*WeatherCache::decode(fixture("weather/weather-cache.json")));
        QCOMPARE(QFileInfo(m_dir->path() + "/Vantorel").isFile(), true);
        QCOMPARE(m_file->read(), std::optional<WeatherCache>());
    }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<WeatherCacheFile> m_file;
};

QTEST_GUILESS_MAIN(WeatherCacheFileTest)
#include "tst_weathercachefile.moc"

/*
 * Runs the built program with --print-weather in a temporary home directory and checks its exit
 * status, the JSON it prints and the request it sends. Before each test, init() writes settings
 * that point both service addresses at a server inside this process. The test then chooses the
 * server's answer and calls run(), which returns the status and the parsed output.
 */
#include "FileTesting.h"
#include "Fixtures.h"
#include "WeatherServer.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// The program as a user runs it, against a loopback server standing in for both services.
class TestPrintWeather : public QObject {
    Q_OBJECT
private slots:
    // Each test gets a new home, and replacing the pointer deletes the previous one, so no cache
    // carries over. The server outlives the tests, so its log has to be emptied here.
    void init() {
        m_home = std::make_unique<QTemporaryDir>();
        QVERIFY(QDir().mkpath(m_home->filePath("config")));
        // The file is closed, and so flushed, when this local goes out of scope, before a test
        // starts the program.
        QFile settings(m_home->filePath("config/studio.hushwell.vantorel.json"));
        QVERIFY(settings.open(QIODevice::WriteOnly));
        settings.write(QJsonDocument(QJsonObject{
                                         {"weatherServiceURL", m_server.base().toString()},
                                         {"geocoderURL", m_server.base().toString()},
                                         {"weatherLocation", QJsonObject{{"name", "Utrecht"},
                                                                         {"latitude", 52.0907},
                                                                         {"longitude", 5.1214}}},
                                     })
                           .toJson());
        m_server.log.clear();
    }

    void freshForecast() {
        m_server.respond = [](const WeatherServer::Request&) {
            return WeatherServer::Response{200, fixture("weather/openmeteo-forecast.json")};
        };
        const auto [status, printed] = run();
        QCOMPARE(status, 0);
        QCOMPARE(printed.value("fresh"), QJsonValue(true));
        // A default QJsonValue is null, while a missing key reads as undefined, so the key must be
        // present with a null value.
        QCOMPARE(printed.value("failure"), QJsonValue());
        const QJsonObject snapshot = printed.value("snapshot").toObject();
        QCOMPARE(snapshot.value("locality"), QJsonValue("Utrecht"));
        QCOMPARE(snapshot.value("temperature"), QJsonValue(6.3));
        // The saved location already has coordinates, so one forecast request is enough and no
        // place lookup is made.
        QCOMPARE(m_server.log.size(), 1);
        // The saved latitude 52.0907 leaves the machine with two decimals only.
        QCOMPARE(m_server.log.first().item("latitude"), QStringLiteral("52.09"));
        // Nothing written: no cache, no settings changed.
        QVERIFY(!QFile::exists(m_home->filePath("data/Vantorel/weather.json")));
    }

    // The service fails: the cached forecast is printed with the failure, and the status says so.
    void unreachableWithCache() {
        QVERIFY(QDir().mkpath(m_home->filePath("data/Vantorel")));
        QFile cache(m_home->filePath("data/Vantorel/weather.json"));
        QVERIFY(cache.open(QIODevice::WriteOnly));
        cache.write(fixture("weather/weather-cache.json"));
        // Closing flushes the cache to disk, since the object is still alive when the program
        // reads the file.
        cache.close();
        m_server.respond = [](const WeatherServer::Request&) {
            return WeatherServer::Response{500, "{}"};
        };
        const auto [status, printed] = run();
        QCOMPARE(status, 1);
        QCOMPARE(printed.value("fresh"), QJsonValue(false));
        QCOMPARE(printed.value("failure"), QJsonValue("unavailable"));
        // The settings say Utrecht and the server sends an empty object, so Amsterdam can only
        // come from the cache file.
        QCOMPARE(printed.value("snapshot").toObject().value("locality"), QJsonValue("Amsterdam"));
    }

private:
    // Gives status -1 and an empty object if the program doesn't start or runs longer than 60
    // seconds. Output that isn't a JSON object also gives an empty object, but with the real exit
    // status.
    std::pair<int, QJsonObject> run() {
        QProcess program;
        // The inherited environment is kept, and only the home, config and data locations are
        // redirected, so the user's own files are neither read nor changed.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("HOME", m_home->path());
        environment.insert("XDG_CONFIG_HOME", m_home->filePath("config"));
        environment.insert("XDG_DATA_HOME", m_home->filePath("data"));
        program.setProcessEnvironment(environment);
        program.start(VANTOREL_BIN_DIR "/vantorel", {"--print-weather"});
        if (!program.waitForStarted())
            return {-1, {}};
        // The server answers from this event loop, so wait without blocking it.
        if (!QTest::qWaitFor([&] { return program.state() == QProcess::NotRunning; }, 60000))
            return {-1, {}};
        const QByteArray output = program.readAllStandardOutput();
        return {program.exitCode(), QJsonDocument::fromJson(output).object()};
    }

    WeatherServer m_server;
    std::unique_ptr<QTemporaryDir> m_home;
};

QTEST_GUILESS_MAIN(TestPrintWeather)
#include "tst_printweather.moc"

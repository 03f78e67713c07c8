/*
 * Runs the weather client against a server inside the test, with a manual clock in place of real
 * time. Each test sets the server's respond function, starts a fetch or a place lookup, lets the
 * event loop run until the future is done, and then checks both the result and the server's log of
 * requests. Time limits and the pause between lookups pass only when a test advances the clock, so
 * they can be checked to the millisecond. Forecasts and place names use the same server address
 * and are told apart by path.
 */
#include "DefaultsFile.h"
#include "Fixtures.h"
#include "ManualClock.h"
#include "OpenMeteo.h"
#include "WeatherClient.h"
#include "WeatherServer.h"

#include <QFutureWatcher>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Shared by most tests; its cell is 52.37, 4.90. The result of make is dereferenced unchecked, so
// the coordinate must be one it accepts.
const WeatherCoordinate amsterdam = *WeatherCoordinate::make(52.3676, 4.9041);

// Waits on the event loop, not on the manual clock, until `future` has its result.
template <class T> bool settled(const QFuture<T>& future) {
    // Processing events while waiting lets network and timer handlers on this thread run, which
    // blocking on the future would hold up. After 10 seconds of real time it gives up and returns
    // false.
    return QTest::qWaitFor([&] { return future.isFinished(); }, 10000);
}

} // namespace

class WeatherClientTest : public QObject {
    Q_OBJECT
private slots:
    // Runs before each test function and each data row, so no log, clock reading or remembered
    // place name carries over.
    void init() {
        m_dir = std::make_unique<QTemporaryDir>();
        m_defaults = std::make_unique<DefaultsFile>("studio.hushwell.vantorel", m_dir->path());
        m_server = std::make_unique<WeatherServer>();
        // Both service addresses are stored before the client is built, so whenever it reads them
        // it finds the test server and not the public one.
        m_defaults->setValue(OpenMeteo::serviceKey, m_server->base().toString());
        m_defaults->setValue(Nominatim::geocoderKey, m_server->base().toString());
        m_clock = std::make_unique<ManualClock>();
        m_client = std::make_unique<WeatherClient>(*m_defaults, nullptr, *m_clock);
    }
    // The client goes before the server it talks to. Qt Test calls this after a failed check too,
    // so the locale changed in placeNames cannot leak into the next test.
    void cleanup() {
        m_client.reset();
        m_server.reset();
        QLocale::setDefault(QLocale::c());
    }

    // The recorded answer becomes the snapshot, fetched at the clock's time, with the request
    // naming the cell and the program.
    void recordedForecast() {
        m_server->respond = [](const WeatherServer::Request&) {
            return WeatherServer::Response{200, fixture("weather/openmeteo-forecast.json")};
        };
        const auto future = m_client->fetch(amsterdam, "Amsterdam");
        QVERIFY(settled(future));
        const std::optional<WeatherSnapshot> snapshot = future.result();
        QVERIFY(snapshot);
        QCOMPARE(snapshot->locality, QStringLiteral("Amsterdam"));
        // The comparison can be exact because the manual clock has not moved since the fetch
        // began.
        QCOMPARE(snapshot->fetchedAt, m_clock->wallDate());
        QCOMPARE(snapshot->temperature, 6.3);
        QCOMPARE(snapshot->hours.size(), 12);
        QCOMPARE(snapshot->days.size(), 5);
        // Each day starts at midnight here, on the date it has at the place.
        for (qsizetype index = 0; index < snapshot->days.size(); ++index) {
            QCOMPARE(snapshot->days[index].time, QDate(2024, 1, 2 + index).startOfDay());
        }
        QCOMPARE(m_server->log.size(), 1);
        const WeatherServer::Request request = m_server->log.first();
        QCOMPARE(request.url.path(), QStringLiteral("/v1/forecast"));
        // 52.3676 is rounded to 52.37, and 4.9041 to 4.90 with its final zero kept.
        QCOMPARE(request.item("latitude"), QStringLiteral("52.37"));
        QCOMPARE(request.item("longitude"), QStringLiteral("4.90"));
        QCOMPARE(request.headers.value("user-agent"), QByteArray("Vantorel/" VANTOREL_VERSION));
    }

    void faults_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        // The length the server announces for the body. The two rows with a value other than -1
        // announce a false one: the truncated body is half as long as stated, the oversized one
        // far longer.
        QTest::addColumn<qint64>("announced");
        const QByteArray good = fixture("weather/openmeteo-forecast.json");
        QTest::newRow("server error") << 500 << QByteArray("{}") << qint64(-1);
        QTest::newRow("refused with a reason")
            << 400 << QByteArray(R"({"error":true,"reason":"Latitude must be in range"})")
            << qint64(-1);
        QTest::newRow("garbage") << 200 << QByteArray("<html>Service moved</html>") << qint64(-1);
        QTest::newRow("truncated") << 200 << good.left(good.size() / 2) << qint64(good.size());
        // Trailing spaces leave the JSON valid, so only the size can make this answer fail.
        QTest::newRow("oversized")
            << 200 << good + QByteArray(WeatherClient::forecastCap, ' ') << qint64(-1);
        // The announced 100 is below the cap, so a check of the announced length alone would miss
        // this body.
        QTest::newRow("oversized without announcing it")
            << 200 << good + QByteArray(WeatherClient::forecastCap, ' ') << qint64(100);
        // NaN is not a JSON number, so the whole answer must be turned down. The replacement needs
        // this exact text in the fixture; without it the row would send a good answer and fail. It
        // edits a copy and leaves good as it was.
        QTest::newRow("NaN temperatures")
            << 200 << QByteArray(good).replace("\"temperature_2m\":6.3", "\"temperature_2m\":NaN")
            << qint64(-1);
    }
    void faults() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(qint64, announced);
        m_server->respond = [&](const WeatherServer::Request&) {
            return WeatherServer::Response{status, body, announced};
        };
        const auto future = m_client->fetch(amsterdam, "Amsterdam");
        QVERIFY(settled(future));
        // The faults look alike to the caller: the future still finishes, with an empty result.
        QCOMPARE(future.result(), std::optional<WeatherSnapshot>());
    }

    // A service that never answers is given up at the time limit, on the program's clock.
    void timeLimit() {
        m_server->respond = [](const WeatherServer::Request&) { return WeatherServer::silence(); };
        const auto future = m_client->fetch(amsterdam, "Amsterdam");
        // The clock may move only once the request has arrived, so that the limit is tested on a
        // fetch under way.
        QTRY_COMPARE(m_server->log.size(), 1);
        m_clock->advance(WeatherClient::timeLimit.count() - 1);
        // The limit waits for its last millisecond.
        QVERIFY(m_clock->waitsUntil(m_clock->now + 1));
        QVERIFY(!future.isFinished());
        m_clock->advance(1);
        QVERIFY(settled(future));
        QCOMPARE(future.result(), std::optional<WeatherSnapshot>());
        // A time-out must leave no timer behind on the clock.
        QCOMPARE(m_clock->pending(), 0);
    }

    // A service that keeps the connection open sees it closed once the answers are in: an idle
    // connection would wake the hidden program when it expires minutes later.
    void idleConnectionsClosed() {
        m_server->respond = [](const WeatherServer::Request& request) {
            WeatherServer::Response response{200, fixture(request.url.path() == u"/reverse"
                                                              ? "weather/nominatim-reverse.json"
                                                              : "weather/openmeteo-forecast.json")};
            response.keepAlive = true;
            return response;
        };
        // Both requests start before either is waited for, so closing connections after the first
        // answer must not cut off the second.
        const auto forecast = m_client->fetch(amsterdam, "Amsterdam");
        const auto place = m_client->placeName(amsterdam);
        QVERIFY(settled(forecast));
        QVERIFY(settled(place));
        QVERIFY(forecast.result());
        QCOMPARE(place.result(), QStringLiteral("Amsterdam"));
        // The server learns of the closing through the event loop, so the count is polled.
        QTRY_COMPARE(m_server->openConnections(), 0);

        // The next fetch connects again.
        const auto again = m_client->fetch(amsterdam, "Amsterdam");
        QVERIFY(settled(again));
        QVERIFY(again.result());
        // One forecast, one place name and the forecast after reconnecting; none was sent twice.
        QCOMPARE(m_server->log.size(), 3);
        QTRY_COMPARE(m_server->openConnections(), 0);
    }

    // One request per cell, in the locale's language, named, and a second apart at least.
    void placeNames() {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Switzerland));
        // Only the first cell gets a name; a lookup for another latitude fails with status 500.
        m_server->respond = [](const WeatherServer::Request& request) {
            return request.item("lat") == u"52.37"
                       ? WeatherServer::Response{200, fixture("weather/nominatim-reverse.json")}
                       : WeatherServer::Response{500, "{}"};
        };
        auto first = m_client->placeName(amsterdam);
        QVERIFY(settled(first));
        QCOMPARE(first.result(), QStringLiteral("Amsterdam"));
        // 52.3701 and 4.8999 round to 52.37 and 4.90, the cell already named, so the log stays at
        // one request.
        auto again = m_client->placeName(*WeatherCoordinate::make(52.3701, 4.8999));
        QVERIFY(settled(again));
        QCOMPARE(again.result(), QStringLiteral("Amsterdam"));
        QCOMPARE(m_server->log.size(), 1);
        const WeatherServer::Request request = m_server->log.first();
        QCOMPARE(request.url.path(), QStringLiteral("/reverse"));
        QCOMPARE(request.item("accept-language"), QStringLiteral("de-CH"));
        QCOMPARE(request.headers.value("user-agent"), QByteArray("Vantorel/" VANTOREL_VERSION));

        // A new cell within the second waits for it; the failing lookup names it "Nearby".
        // Only the wait for the second waits on the clock: no request, with its time limit.
        auto next = m_client->placeName(*WeatherCoordinate::make(48.8566, 2.3522));
        QCOMPARE(m_clock->pending(), 1);
        // The wait is the full 1000 ms because the manual clock has stood still since the first
        // lookup.
        QVERIFY(m_clock->waitsUntil(m_clock->now + 1000));
        m_clock->advance(999);
        QCOMPARE(m_clock->pending(), 1);
        QVERIFY(m_clock->waitsUntil(m_clock->now + 1));
        QCOMPARE(m_server->log.size(), 1);
        m_clock->advance(1);
        QVERIFY(settled(next));
        QCOMPARE(next.result(), QStringLiteral("Nearby"));
        QCOMPARE(m_server->log.size(), 2);
    }

    // Whatever the location's precision, only the cell leaves the machine.
    void onlyCellsLeave() {
        m_server->respond = [](const WeatherServer::Request&) {
            return WeatherServer::Response{200, fixture("weather/nominatim-reverse.json")};
        };
        const WeatherCoordinate precise = *WeatherCoordinate::make(-33.868819, 151.209295);
        QVERIFY(settled(m_client->placeName(precise)));
        // This fetch receives the place fixture, so its result is not looked at; the test is about
        // what was sent.
        QVERIFY(settled(m_client->fetch(precise, "Sydney")));
        QCOMPARE(m_server->log.size(), 2);
        // An optional minus, one to three digits and exactly two decimals: -33.868819 has to go
        // out as -33.87 and 151.209295 as 151.21.
        const QRegularExpression twoDecimals(QStringLiteral("^-?\\d{1,3}\\.\\d{2}$"));
        for (const WeatherServer::Request& request : m_server->log) {
            // The two services name their coordinates differently, so a request carries one pair
            // and the other reads as empty, which the check lets pass.
            for (const char* name : {"lat", "lon", "latitude", "longitude"}) {
                const QString value = request.item(name);
                QVERIFY2(value.isEmpty() || twoDecimals.match(value).hasMatch(), qPrintable(value));
            }
        }
    }

private:
    // Members are destroyed in reverse order, so the client goes before the clock, server and
    // defaults it was built on.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<DefaultsFile> m_defaults;
    std::unique_ptr<WeatherServer> m_server;
    std::unique_ptr<ManualClock> m_clock;
    std::unique_ptr<WeatherClient> m_client;
};

// Starts an event loop without a window system, which network replies and polling need.
QTEST_GUILESS_MAIN(WeatherClientTest)
#include "tst_weatherclient.moc"

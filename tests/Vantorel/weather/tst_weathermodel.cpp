/*
 * Drives the weather model through showing, refreshing, failing, restarting and hiding, with its
 * surroundings replaced: a server inside the test, a manual clock, a fake location service and a
 * cache file in a temporary folder. A test sets the fixture's switches, calls makeModel() and then
 * configure(true), which starts the work; configure(false) hides the view again. Requests, cache
 * reads and location answers arrive through the event loop, so results are polled, while refresh
 * times and back-off pass only when the clock is advanced. A restart is played by destroying the
 * model and making another over the same folder, server and clock.
 */
#include "DefaultsFile.h"
#include "FileTesting.h"
#include "Fixtures.h"
#include "ManualClock.h"
#include "OpenMeteo.h"
#include "WeatherCacheFile.h"
#include "WeatherModel.h"
#include "WeatherServer.h"

#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The location service, answering as the test says.
class FakeLocation : public LocationSource {
public:
    // The counter belongs to the fixture, so a test can read it without reaching the fake, which
    // is handed over to the model.
    explicit FakeLocation(int* requests)
        : m_requests(requests) {}

    LocationAuthorization status = LocationAuthorization::authorized;
    std::optional<Fix> answer; // none: never answers

    LocationAuthorization authorization() const override { return status; }
    void requestAuthorization() override {}
    // Counts the request even if no answer follows. The answer is queued, so it arrives after this
    // call has returned, as from a real service. With this as the context object, Qt drops a
    // queued answer whose fake has been destroyed.
    void requestLocation() override {
        ++*m_requests;
        if (answer)
            QMetaObject::invokeMethod(
                this, [this, fix = *answer] { emit located({fix}); }, Qt::QueuedConnection);
    }
    void stopUpdates() override {}

private:
    int* m_requests;
};

// In milliseconds, the unit of the manual clock.
constexpr qint64 minute = 60'000;

} // namespace

class WeatherModelTest : public QObject {
    Q_OBJECT
private slots:
    void init() {
        m_dir = std::make_unique<QTemporaryDir>();
        m_defaults = std::make_unique<DefaultsFile>("studio.hushwell.vantorel", m_dir->path());
        m_server = std::make_unique<WeatherServer>();
        m_defaults->setValue(OpenMeteo::serviceKey, m_server->base().toString());
        m_defaults->setValue(Nominatim::geocoderKey, m_server->base().toString());
        m_clock = std::make_unique<ManualClock>();
        m_clock->wallOffset = 1704190020; // 2024-01-02 10:07 UTC, the recorded answer's time
        // The default answers, chosen by path because both services share one address; a test that
        // needs faults or silence replaces the function.
        m_server->respond = [](const WeatherServer::Request& request) {
            return WeatherServer::Response{200, fixture(request.url.path() == u"/reverse"
                                                            ? "weather/nominatim-reverse.json"
                                                            : "weather/openmeteo-forecast.json")};
        };
        // Stamped with the clock's present time, so the fix counts as fresh; the wall offset must
        // therefore be set first.
        m_fix = LocationSource::Fix{52.3676, 4.9041, 500, m_clock->wallDate(), {}};
        // These switches are read when the fake location is made, so a test changes them before it
        // calls makeModel().
        m_hasLocationService = true;
        m_silentLocation = false;
        m_status = LocationAuthorization::authorized;
    }
    // The model goes first, while the server, defaults and clock it works with still exist.
    void cleanup() {
        m_model.reset();
        m_server.reset();
    }

    // The first fetch: the place named once, the snapshot shown, the cache written privately.
    void fullFetch() {
        makeModel();
        // Before configure(true) there is no snapshot, and the banner says so.
        QCOMPARE(m_model->presentation().banner, QStringLiteral("Weather unavailable"));
        m_model->configure(true);
        QTRY_VERIFY(m_model->snapshot());
        QCOMPARE(m_model->locality(), QStringLiteral("Amsterdam"));
        QCOMPARE(m_model->snapshot()->locality, QStringLiteral("Amsterdam"));
        QCOMPARE(m_model->failure(), std::optional<WeatherFailure>());
        QCOMPARE(m_model->title(), QStringLiteral("Weather · Amsterdam"));
        QCOMPARE(m_model->banner(), QString());
        QCOMPARE(m_model->age(), QStringLiteral("Updated just now"));
        QCOMPARE(m_server->requests("/reverse").size(), 1);
        QCOMPARE(m_server->requests("/v1/forecast").size(), 1);
        // The cache may be written after the snapshot is shown, so the file is polled for. Only
        // its owner may read or write it, and only the owner may enter its folder.
        QTRY_COMPARE(modeOf(cachePath()), mode_t(0600));
        QCOMPARE(modeOf(m_dir->path() + "/Vantorel"), mode_t(0700));
        // Read back from disk, which checks that the snapshot survives encoding and decoding
        // unchanged.
        const std::optional<WeatherCache> cache = WeatherCache::decode(contents(cachePath()));
        QVERIFY(cache);
        QCOMPARE(cache->snapshot, *m_model->snapshot());
        QCOMPARE(cache->localityCell, QStringLiteral("latitude=52.37&longitude=4.90"));
    }

    // Fresh data shown: no request until the half hour is up, and then no new place lookup.
    // Hidden: nothing waits.
    void refreshCost() {
        makeModel();
        m_model->configure(true);
        QTRY_VERIFY(m_model->snapshot());
        QCOMPARE(m_server->log.size(), 2);
        // The number of waits at rest. A request adds one for its time limit, so an unchanged
        // count later shows that none is under way.
        const int waiting = m_clock->pending();
        m_clock->advance(30 * minute - 1);
        // Nothing went out: the refresh still waits for the half hour, and no request waits on
        // its time limit.
        QVERIFY(m_clock->waitsUntil(30 * minute));
        QCOMPARE(m_clock->pending(), waiting);
        QCOMPARE(m_server->log.size(), 2);
        // 1,799,999 ms is one short of 30 minutes, and the age is rounded down to 29.
        QCOMPARE(m_model->age(), QStringLiteral("Updated 29 min ago"));
        m_clock->advance(1);
        QTRY_COMPARE(m_server->requests("/v1/forecast").size(), 2);
        QCOMPARE(m_server->requests("/reverse").size(), 1);
        // Hiding cancels each wait on the clock, even for the refresh just sent, but keeps the
        // weather for the next showing.
        m_model->configure(false);
        QCOMPARE(m_clock->pending(), 0);
        QVERIFY(m_model->snapshot());
    }

    // A restart shows the cached weather while the first request is still unanswered.
    void cacheFirst() {
        makeModel();
        m_model->configure(true);
        QTRY_VERIFY(m_model->snapshot());
        // A copy, because the model it comes from is destroyed below.
        const WeatherSnapshot cached = *m_model->snapshot();
        // Without this wait the model could be destroyed before its cache is on disk, and the
        // restart would find nothing.
        QTRY_VERIFY(QFile::exists(cachePath()));
        m_model.reset();

        m_clock->advance(20 * minute);
        // The fix is renewed so that it does not count as stale after the 20 minutes.
        m_fix.time = m_clock->wallDate();
        m_server->respond = [](const WeatherServer::Request&) { return WeatherServer::silence(); };
        makeModel();
        // Making the model does not load the cache; the old weather appears only after
        // configure(true).
        QCOMPARE(m_model->snapshot(), std::optional<WeatherSnapshot>());
        m_model->configure(true);
        // The server outlived the first model, so its count of 2 includes that model's fetch. Once
        // the second request is out and unanswered, a snapshot can only come from the cache.
        QTRY_COMPARE(m_server->requests("/v1/forecast").size(), 2);
        QCOMPARE(m_model->snapshot(), std::optional(cached));
        QCOMPARE(m_model->locality(), QStringLiteral("Amsterdam"));
        QCOMPARE(m_model->age(), QStringLiteral("Updated 20 min ago"));
        // The same cell: its stored name serves.
        QCOMPARE(m_server->requests("/reverse").size(), 1);
    }

    // Failed refreshes keep the last good weather and its cache file, say so in the age line and
    // back off 60, 120, 240, 480, then 960 seconds.
    void faultsBackOff_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        // A silent service never answers, so status and body do not matter in that row.
        QTest::addColumn<bool>("silent");
        const QByteArray good = fixture("weather/openmeteo-forecast.json");
        QTest::newRow("server error") << 500 << QByteArray() << false;
        QTest::newRow("refused with a reason")
            << 400 << QByteArray(R"({"error":true,"reason":"Invalid coordinate"})") << false;
        QTest::newRow("time-out") << 200 << QByteArray() << true;
        QTest::newRow("garbage") << 200 << QByteArray("garbage") << false;
        // One byte over the cap, the smallest size that must be refused.
        QTest::newRow("oversized")
            << 200 << QByteArray(WeatherClient::forecastCap + 1, ' ') << false;
        // Needs this exact text in the fixture; otherwise the row would send a good answer and no
        // failure would appear.
        QTest::newRow("NaN temperatures")
            << 200
            << QByteArray(good).replace("\"apparent_temperature\":2.9",
                                        "\"apparent_temperature\":NaN")
            << false;
    }
    void faultsBackOff() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, silent);
        makeModel();
        m_model->configure(true);
        QTRY_VERIFY(m_model->snapshot());
        // The first fetch succeeds with the default answers, giving the weather and the cache
        // bytes that the failures must leave alone.
        const WeatherSnapshot good = *m_model->snapshot();
        QTRY_VERIFY(QFile::exists(cachePath()));
        const QByteArray cacheBytes = contents(cachePath());

        m_server->respond = [&](const WeatherServer::Request&) {
            return WeatherServer::Response{status, body, -1, silent};
        };
        // The time limit is part of each attempt when the service stays silent.
        const qint64 attempt = silent ? WeatherClient::timeLimit.count() : 0;
        // Brings on the regular refresh, which is the first request to meet the fault.
        m_clock->advance(30 * minute);
        QTRY_COMPARE(m_server->requests("/v1/forecast").size(), 2);
        // Moves a silent request past its time limit; in the other rows this advances by 0. The
        // request has to be at the server first, hence the poll above.
        m_clock->advance(attempt);
        QTRY_COMPARE(m_model->failure(), std::optional(WeatherFailure::unavailable));
        QCOMPARE(m_model->snapshot(), std::optional(good));
        QCOMPARE(m_model->banner(), QString());
        QCOMPARE(m_model->age(), QStringLiteral("Updated 30 min ago · couldn't refresh"));
        // The good fetch and the first failed refresh.
        int count = 2;
        // The wait doubles from 60 up to 960 seconds; the second 960 shows that it stops growing
        // there.
        for (int wait : {60, 120, 240, 480, 960, 960}) {
            // The wait is counted from the moment the attempt failed. It is polled for because the
            // failure itself arrives through the event loop.
            QTRY_VERIFY(m_clock->waitsUntil(m_clock->now + wait * 1000));
            m_clock->advance(wait * 1000);
            ++count;
            QTRY_COMPARE(m_server->requests("/v1/forecast").size(), count);
            m_clock->advance(attempt);
        }
        QCOMPARE(contents(cachePath()), cacheBytes);
        QCOMPARE(m_model->snapshot(), std::optional(good));
        // The failures never led to another lookup of the place name.
        QCOMPARE(m_server->requests("/reverse").size(), 1);
    }

    // No location service and no place chosen: after the location wait, the design's text.
    void noLocationService() {
        // Makes the factory in makeModel() return no location source.
        m_hasLocationService = false;
        makeModel();
        m_model->configure(true);
        // The wait starts once the cache has been read on its own thread.
        QTRY_VERIFY(m_clock->waitsUntil(m_clock->now + 20'000));
        // Ends the 20-second location wait. The failure is set during this call, so the checks
        // below need no polling.
        m_clock->advance(20'000);
        QCOMPARE(m_model->failure(), std::optional(WeatherFailure::unavailable));
        QCOMPARE(m_model->banner(), QStringLiteral("Weather unavailable"));
        QCOMPARE(m_model->showsContent(), false);
        QCOMPARE(m_model->showsAttribution(), true);
        // Without a coordinate there is nothing to ask the server.
        QCOMPARE(m_server->log.size(), 0);
        // Retried with back-off.
        QCOMPARE(m_clock->pending(), 2);
    }

    // A place chosen in Settings is used instead of the location service, by its own name.
    void manualPlace() {
        // Stored before the model is made, so the place is known when configure(true) is called.
        m_defaults->setValue(
            "weatherLocation",
            QJsonObject{{"name", "Utrecht"}, {"latitude", 52.090737}, {"longitude", 5.12142}});
        makeModel();
        m_model->configure(true);
        QTRY_VERIFY(m_model->snapshot());
        QCOMPARE(m_model->locality(), QStringLiteral("Utrecht"));
        QCOMPARE(m_locationRequests, 0);
        // The chosen place brings its own name, so no lookup is sent.
        QCOMPARE(m_server->requests("/reverse").size(), 0);
        const WeatherServer::Request request = m_server->requests("/v1/forecast").first();
        // 52.090737 and 5.12142 are rounded to two decimals like a located position.
        QCOMPARE(request.item("latitude"), QStringLiteral("52.09"));
        QCOMPARE(request.item("longitude"), QStringLiteral("5.12"));

        // Choosing another place fetches it at once.
        m_defaults->setValue(
            "weatherLocation",
            QJsonObject{{"name", "Paris"}, {"latitude", 48.8566}, {"longitude", 2.3522}});
        // The model notices the changed setting by itself: configure is not called again and the
        // clock stands still.
        QTRY_COMPARE(m_model->locality(), QStringLiteral("Paris"));
        QCOMPARE(m_server->requests("/v1/forecast").last().item("latitude"),
                 QStringLiteral("48.86"));
    }

    // Location refused: only the banner, no request, nothing waiting.
    void locationDenied() {
        // Set before makeModel(), which copies it into the fake.
        m_status = LocationAuthorization::denied;
        makeModel();
        m_model->configure(true);
        QTRY_COMPARE(m_model->failure(), std::optional(WeatherFailure::locationOff));
        QCOMPARE(m_model->banner(), WeatherFailures::message(WeatherFailure::locationOff));
        // Unlike the unavailable state without a location service, a refusal shows no attribution.
        QCOMPARE(m_model->showsAttribution(), false);
        QCOMPARE(m_model->title(), QStringLiteral("Weather"));
        QCOMPARE(m_server->log.size(), 0);
        QCOMPARE(m_clock->pending(), 1); // the view's minute only
    }

    // A stale fix falls back to the stored cell and keeps its name.
    void staleFixUsesStoredCell() {
        makeModel();
        m_model->configure(true);
        QTRY_VERIFY(QFile::exists(cachePath()));
        m_model.reset();
        // Past the half hour, so the cached weather is due for a refresh when the second model is
        // shown.
        m_clock->advance(40 * minute);
        // Five minutes old, which is too old to use, and far from Amsterdam, so the coordinates in
        // the request tell which position was taken.
        m_fix = LocationSource::Fix{40.0, -3.7, 50, m_clock->wallDate().addSecs(-300), {}};
        makeModel();
        m_model->configure(true);
        QTRY_COMPARE(m_server->requests("/v1/forecast").size(), 2);
        const WeatherServer::Request request = m_server->requests("/v1/forecast").last();
        QCOMPARE(request.item("latitude"), QStringLiteral("52.37"));
        QCOMPARE(request.item("longitude"), QStringLiteral("4.90"));
        // The cached weather is 40 minutes old, so a fetch time equal to the present proves that
        // the new answer replaced it.
        QTRY_COMPARE(m_model->snapshot()->fetchedAt, m_clock->wallDate());
        QCOMPARE(m_model->locality(), QStringLiteral("Amsterdam"));
        QCOMPARE(m_server->requests("/reverse").size(), 1);
    }

    // Hiding while the location service is asked ends the wait and leaves the failure alone.
    void hiddenDuringLocationWait() {
        // The fake counts requests but never answers, which holds the model in its location wait.
        m_silentLocation = true;
        makeModel();
        m_model->configure(true);
        QTRY_COMPARE(m_locationRequests, 1);
        // Showing a view that is already waiting must not ask for the location again; the count of
        // 1 at the end checks this.
        m_model->configure(true);
        m_model->configure(false);
        QCOMPARE(m_clock->pending(), 0);
        QCOMPARE(m_model->failure(), std::optional<WeatherFailure>());
        // Passes the moment at which the wait would have ended; one left running would now report
        // the weather as unavailable.
        m_clock->advance(20'000);
        QCOMPARE(m_model->failure(), std::optional<WeatherFailure>());
        QCOMPARE(m_locationRequests, 1);
    }

private:
    QString cachePath() const { return m_dir->path() + "/Vantorel/weather.json"; }

    // Makes a model from the present switches and starts the location count afresh, so counts are
    // per model. The assignment destroys an old model only after the new one is built, so a test
    // that restarts resets m_model first; otherwise two models would share one cache file for a
    // moment.
    void makeModel() {
        m_locationRequests = 0;
        // The model receives a factory, not a source, and decides itself when to call it. The
        // lambda reads the fixture's members at that moment and must not outlive the fixture.
        auto location = [this]() -> std::unique_ptr<LocationSource> {
            if (!m_hasLocationService)
                return nullptr;
            auto fake = std::make_unique<FakeLocation>(&m_locationRequests);
            fake->status = m_status;
            if (!m_silentLocation)
                fake->answer = m_fix;
            return fake;
        };
        m_model = std::make_unique<WeatherModel>(
            *m_defaults,
            WeatherSources{location, std::make_unique<WeatherCacheFile>(m_dir->path())}, *m_clock);
    }

    // Destroyed in reverse order, so the model goes before the clock, server, defaults and folder
    // it uses.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<DefaultsFile> m_defaults;
    std::unique_ptr<WeatherServer> m_server;
    std::unique_ptr<ManualClock> m_clock;
    std::unique_ptr<WeatherModel> m_model;
    LocationSource::Fix m_fix;
    LocationAuthorization m_status = LocationAuthorization::authorized;
    bool m_hasLocationService = true;
    bool m_silentLocation = false;
    int m_locationRequests = 0;
};

QTEST_GUILESS_MAIN(WeatherModelTest)
#include "tst_weathermodel.moc"

/*
 * Fetches forecasts, place names and place searches over HTTP and keeps the snapshot cache. The
 * three request calls build an address from the settings and pass it to get(), placeName() by way
 * of getPlace(), which spaces its requests. get() turns a finished reply, good or bad, into an
 * Answer, so its callers judge complete and status instead of handling network errors. m_inFlight
 * lists the running replies for cancel() and dropIdleConnections(). Cache work goes to the
 * one-thread pool m_executor, apart from the network calls.
 */
#include "WeatherClient.h"

#include "Logging.h"
#include "OpenMeteo.h"
#include "SerialExecutor.h"
#include "StatsSignpost.h"
#include "UserDefaults.h"

#include <QLocale>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPromise>

#include <cmath>

namespace {

template <class T> QFuture<T> ready(T value) {
    return QtFuture::makeReadyFuture(std::move(value));
}

// The days of the answer name the place's calendar dates; each becomes the start of that date on
// this computer's calendar, so the weekday reads the same here as at the place.
WeatherSnapshot onLocalCalendar(const OpenMeteo::Forecast& forecast) {
    WeatherSnapshot snapshot = forecast.snapshot;
    for (WeatherDay& day : snapshot.days)
        day.time = OpenMeteo::localDate(day.time, forecast.utcOffsetSeconds).startOfDay();
    return snapshot;
}

} // namespace

WeatherClient::WeatherClient(UserDefaults& defaults, std::unique_ptr<WeatherCacheStore> cache,
                             Clock& clock, QObject* parent)
    : QObject(parent)
    , m_defaults(defaults)
    , m_clock(clock)
    , m_cache(std::move(cache)) {
    // One thread keeps reads and writes in the order they were asked for and without overlap, as
    // the store expects.
    m_executor.setMaxThreadCount(1);
    // Redirects are followed, except from https to http.
    m_network.setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
}

WeatherClient::~WeatherClient() {
    // The replies are aborted while the members still live, because their finished handlers use
    // m_inFlight. The wait then lets queued store tasks end before the store is destroyed.
    cancel();
    m_executor.waitForDone();
}

QByteArray WeatherClient::userAgent() {
    return QByteArrayLiteral("Vantorel/" VANTOREL_VERSION);
}

WeatherAttributionLinks WeatherClient::attribution() {
    return WeatherAttributionLinks{OpenMeteo::attributionPage(), OpenMeteo::licencePage()};
}

QFuture<std::optional<WeatherSnapshot>> WeatherClient::fetch(const WeatherCoordinate& coordinate,
                                                             const QString& locality) {
    // Taken before the request, so the snapshot's age counts from the asking, not from the answer.
    const QDateTime fetchedAt = m_clock.wallDate();
    const QUrl service = ServiceAddress::stored(m_defaults.value(OpenMeteo::serviceKey),
                                                OpenMeteo::defaultService());
    const quint64 interval = StatsSignpost::begin("WeatherFetch");
    return get(OpenMeteo::forecastUrl(service, coordinate), forecastCap)
        .then(this,
              [locality, fetchedAt,
               interval](const Answer& answer) -> std::optional<WeatherSnapshot> {
                  StatsSignpost::end("WeatherFetch", interval);
                  // A refusal such as status 400 counts as a network error, so complete is false,
                  // yet get() still keeps the body and its reason can be logged. Status 0 means
                  // that no HTTP answer came.
                  if (!answer.complete || answer.status != 200) {
                      if (const std::optional<QString> reason = OpenMeteo::errorReason(answer.body))
                          qCInfo(logWeather)
                              << "the weather service refused the request:" << *reason;
                      else if (answer.status != 0)
                          qCInfo(logWeather)
                              << "the weather service answered with status" << answer.status;
                      return std::nullopt;
                  }
                  const std::optional<OpenMeteo::Forecast> forecast =
                      OpenMeteo::forecast(answer.body, locality, fetchedAt);
                  if (!forecast) {
                      qCInfo(logWeather) << "the weather service's answer was not a valid forecast";
                      return std::nullopt;
                  }
                  return onLocalCalendar(*forecast);
              });
}

QFuture<QString> WeatherClient::placeName(const WeatherCoordinate& coordinate) {
    const QString cell = coordinate.cell();
    if (cell == m_placeCell)
        return ready(m_place);
    const QUrl geocoder = ServiceAddress::stored(m_defaults.value(Nominatim::geocoderKey),
                                                 Nominatim::defaultGeocoder());
    const QUrl url = Nominatim::reverseUrl(geocoder, coordinate, QLocale().bcp47Name());
    return getPlace(url).then(this, [this, cell](const Answer& answer) {
        const QString name = answer.complete && answer.status == 200
                                 ? Nominatim::placeName(answer.body)
                                 : Nominatim::fallbackName();
        m_placeCell = cell;
        m_place = name;
        return name;
    });
}

QFuture<std::optional<QList<OpenMeteo::PlaceMatch>>>
WeatherClient::searchPlaces(const QString& text) {
    const QUrl base = ServiceAddress::stored(m_defaults.value(OpenMeteo::placeSearchKey),
                                             OpenMeteo::defaultPlaceSearch());
    // The C locale names no language to ask for, so English is used; otherwise it is the part
    // before the underscore, "de" for "de_AT".
    const QString language = QLocale().language() == QLocale::C
                                 ? QStringLiteral("en")
                                 : QLocale().name().section(u'_', 0, 0);
    return get(OpenMeteo::placeSearchUrl(base, text, language), placeCap)
        .then(this, [](const Answer& answer) -> std::optional<QList<OpenMeteo::PlaceMatch>> {
            if (!answer.complete || answer.status != 200) {
                qCInfo(logWeather) << "the place search failed with status" << answer.status;
                return std::nullopt;
            }
            return OpenMeteo::places(answer.body);
        });
}

// Spaces the place-name requests at least a second apart, waiting on the clock when needed.
QFuture<WeatherClient::Answer> WeatherClient::getPlace(const QUrl& url) {
    const double now = m_clock.monotonicTime();
    // With the last request at 10.0 s and now at 10.25 s, wait is 0.75 s and the timer gets 750
    // ms. The first request has nothing to wait for.
    const double wait =
        m_lastPlaceRequest ? *m_lastPlaceRequest + geocoderSpacing.count() / 1000.0 - now : 0;
    if (wait <= 0) {
        m_lastPlaceRequest = now;
        return get(url, placeCap);
    }
    // Records the planned time, 11.0 s in that example, so a call made during the wait is spaced
    // from the request still to come.
    m_lastPlaceRequest = now + wait;
    auto promise = std::make_shared<QPromise<Answer>>();
    promise->start();
    m_placeDelay = m_clock.after(std::chrono::milliseconds(std::llround(std::ceil(wait * 1000))),
                                 [this, url, promise] {
                                     get(url, placeCap).then(this, [promise](const Answer& answer) {
                                         promise->addResult(answer);
                                         promise->finish();
                                     });
                                 });
    return promise->future();
}

QFuture<WeatherClient::Answer> WeatherClient::get(const QUrl& url, qint64 cap) {
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader, userAgent());
    request.setRawHeader("Accept", "application/json");
    QNetworkReply* reply = m_network.get(request);
    m_inFlight.append(reply);

    auto promise = std::make_shared<QPromise<Answer>>();
    promise->start();
    // Shared by the timer, the size check and the finished handler; it tells an abort made by
    // these limits from other failures.
    auto exceeded = std::make_shared<bool>(false);
    // Waits on the program's clock, so the limit holds however the network behaves.
    auto limit = std::make_shared<std::unique_ptr<ClockTimer>>(
        m_clock.after(timeLimit, [reply = QPointer(reply), exceeded] {
            if (reply) {
                *exceeded = true;
                // The flag is set first, as abort() emits finished() before it returns and the
                // handler reads it.
                reply->abort();
            }
        }));
    const auto tooLarge = [reply, cap, exceeded] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        // The announced length stops a large answer early; the count of waiting bytes covers one
        // sent without a length. Nothing is read before the end, so bytesAvailable() counts the
        // whole body so far.
        if (reply->bytesAvailable() > cap || (length.isValid() && length.toLongLong() > cap)) {
            *exceeded = true;
            reply->abort();
        }
    };
    connect(reply, &QNetworkReply::metaDataChanged, reply, tooLarge);
    connect(reply, &QNetworkReply::readyRead, reply, tooLarge);
    // Holding limit here keeps the timer alive for as long as the reply runs.
    connect(reply, &QNetworkReply::finished, this, [this, reply, cap, promise, exceeded, limit] {
        limit->reset();
        m_inFlight.removeAll(reply);
        Answer answer;
        answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        answer.complete = !*exceeded && reply->error() == QNetworkReply::NoError;
        // One byte beyond the cap is enough to tell that a body is too large; a body of exactly
        // cap bytes passes.
        if (!*exceeded && reply->isOpen())
            answer.body = reply->read(cap + 1);
        if (answer.body.size() > cap) {
            answer.complete = false;
            answer.body.clear();
        }
        if (*exceeded)
            qCInfo(logWeather) << "a weather request took too long or answered too much";
        // The reply is still emitting its signal, so it can't be deleted on the spot.
        reply->deleteLater();
        promise->addResult(answer);
        promise->finish();
        dropIdleConnections();
    });
    return promise->future();
}

// Fetches are minutes apart, longer than a connection is kept for reuse, and a kept connection's
// expiry would wake the hidden program: once nothing is in flight, they are closed now.
void WeatherClient::dropIdleConnections() {
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Checked when the queued call runs, so a request started meanwhile keeps its
            // connections.
            if (m_inFlight.isEmpty())
                m_network.clearConnectionCache();
        },
        Qt::QueuedConnection);
}

void WeatherClient::cancel() {
    m_placeDelay.reset();
    // Iterates over a copy, since abort() runs the finished handler, which removes the reply from
    // m_inFlight.
    for (const QPointer<QNetworkReply>& reply : QList(m_inFlight)) {
        if (reply)
            reply->abort();
    }
    m_inFlight.clear();
}

QFuture<std::optional<WeatherCache>> WeatherClient::readCache() {
    if (!m_cache)
        return ready(std::optional<WeatherCache>());
    return SerialExecutor::run(&m_executor, [store = m_cache.get()] { return store->read(); });
}

void WeatherClient::save(const WeatherCache& cache) {
    // The cache is copied into the task, which runs later on the other thread.
    if (m_cache)
        SerialExecutor::run(&m_executor, [store = m_cache.get(), cache] { store->write(cache); });
}

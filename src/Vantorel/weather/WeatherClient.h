#pragma once

#include "Clock.h"
#include "OpenMeteo.h"
#include "WeatherCache.h"
#include "WeatherCacheStore.h"
#include "WeatherCoordinate.h"
#include "WeatherSnapshot.h"

#include <QFuture>
#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QThreadPool>
#include <QUrl>

#include <chrono>
#include <memory>
#include <optional>

class QNetworkReply;
class UserDefaults;

// The links shown under the weather: the service's mark and its licence page.
struct WeatherAttributionLinks {
    QUrl service;
    QUrl legal;

    bool operator==(const WeatherAttributionLinks&) const = default;
};

// The weather service (Open-Meteo), the place-name service (Nominatim) and the cache file.
// Requests go to the base addresses of the settings "weatherServiceURL" and "geocoderURL", each
// with a time limit and a size cap; the cache is read and written on the client's own thread.
// Results arrive on the main thread. Main thread only.
class WeatherClient : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds timeLimit{15000};
    static constexpr qint64 forecastCap = 256 * 1024;
    static constexpr qint64 placeCap = 64 * 1024;
    // The place-name service allows one request a second.
    static constexpr std::chrono::milliseconds geocoderSpacing{1000};

    // `cache` may be null: then there is no cache.
    WeatherClient(UserDefaults& defaults, std::unique_ptr<WeatherCacheStore> cache, Clock& clock,
                  QObject* parent = nullptr);
    ~WeatherClient() override;

    // "Vantorel/<version>", sent with every request.
    static QByteArray userAgent();
    static WeatherAttributionLinks attribution();

    // The forecast for a cell, fetched now; none when the request or the answer fails.
    QFuture<std::optional<WeatherSnapshot>> fetch(const WeatherCoordinate& coordinate,
                                                  const QString& locality);
    // The cell's place name in the locale's language; "Nearby" when the service names none or
    // cannot be reached. The last cell's answer is kept, so a cell is asked for once.
    QFuture<QString> placeName(const WeatherCoordinate& coordinate);
    // Places whose name starts with `text`, from the geocoding API at the base address of the
    // setting "placeSearchURL"; none when the request or the answer fails.
    QFuture<std::optional<QList<OpenMeteo::PlaceMatch>>> searchPlaces(const QString& text);
    // Ends every request in flight; their results are empty.
    void cancel();

    QFuture<std::optional<WeatherCache>> readCache();
    void save(const WeatherCache& cache);

private:
    struct Answer {
        bool complete = false; // the whole body arrived within the limits
        int status = 0;
        QByteArray body;
    };

    QFuture<Answer> get(const QUrl& url, qint64 cap);
    QFuture<Answer> getPlace(const QUrl& url);
    void dropIdleConnections();

    UserDefaults& m_defaults;
    Clock& m_clock;
    QNetworkAccessManager m_network;
    QList<QPointer<QNetworkReply>> m_inFlight;
    std::optional<double> m_lastPlaceRequest; // monotonic seconds
    std::unique_ptr<ClockTimer> m_placeDelay;
    QString m_placeCell;
    QString m_place;
    // Declared after the store it runs on, so the store outlives its last task.
    std::unique_ptr<WeatherCacheStore> m_cache;
    QThreadPool m_executor;
};

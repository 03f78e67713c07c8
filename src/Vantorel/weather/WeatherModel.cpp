/*
 * Keeps a forecast fresh while it is shown and turns it into the texts the view reads.
 * configure(true) loads the cache once and enters a cycle: loop() waits, pass() finds the place,
 * name() names it, fetch() gets the forecast, and success or failed() leads back to loop(). The
 * work carries the generation it began with, and its answers are dropped once stopWork() has
 * raised it. At most one wait for a location is open, in m_locationWait, and finishLocating()
 * closes it. The setters emit their signal and then call present(), which rebuilds the
 * presentation.
 */
#include "WeatherModel.h"

#include "FutureDelivery.h"
#include "ManualLocation.h"
#include "UserDefaults.h"

#include <QVariantMap>

#include <cmath>

WeatherModel::WeatherModel(UserDefaults& defaults, WeatherSources sources, Clock& clock,
                           QObject* parent)
    : QObject(parent)
    , m_defaults(defaults)
    , m_clock(clock)
    , m_locationService(std::move(sources.location))
    , m_client(std::make_unique<WeatherClient>(defaults, std::move(sources.cache), clock)) {
    connect(&defaults, &UserDefaults::changed, this, &WeatherModel::placeSettingChanged);
    present();
}

WeatherModel::~WeatherModel() {
    configure(false);
}

void WeatherModel::configure(bool active) {
    if (active == m_active)
        return;
    m_active = active;
    stopWork();
    if (!active) {
        m_viewRefresh.reset();
        // Without a source, the next activation reads the stored place again in
        // ensureLocationSource().
        dropLocationSource();
        m_client->cancel();
        return;
    }
    present();
    scheduleViewRefresh();
    startUp(m_generation);
}

// Raises the generation and ends the waits of the current work; a pending location request ends
// too, and its pass finds itself stale.
void WeatherModel::stopWork() {
    // Raised before finishLocating(), which calls the waiting pass at once: with the old number
    // still current, that pass would go on to fetch or fail.
    ++m_generation;
    m_wait.reset();
    finishLocating(std::nullopt);
}

void WeatherModel::startUp(quint64 token) {
    // The file is read once; later activations go on with the snapshot in memory.
    if (m_loadedCache) {
        startRefresh(token);
        return;
    }
    whenFinished(m_client->readCache(), this,
                 [this, token](const std::optional<WeatherCache>& cache) {
                     if (!current(token))
                         return;
                     // Set only for current work, so when an activation ends during the read, the
                     // next one reads again.
                     m_loadedCache = true;
                     setSnapshot(cache ? std::optional(cache->snapshot) : std::nullopt);
                     m_localityCell = cache ? cache->localityCell : QString();
                     setLocality(cache ? cache->snapshot.locality : QString());
                     startRefresh(token);
                 });
}

void WeatherModel::startRefresh(quint64 token) {
    if (!m_attribution) {
        m_attribution = WeatherClient::attribution();
        emit attributionChanged();
    }
    ensureLocationSource();
    // With the permission refused no loop runs; authorizationChanged() starts it again when the
    // user allows it.
    if (m_location && m_location->authorization() == LocationAuthorization::denied) {
        setFailure(WeatherFailure::locationOff);
        return;
    }
    if (m_failure == WeatherFailure::locationOff) {
        setFailure(std::nullopt);
        m_policy.succeeded();
    }
    loop(true, token);
}

void WeatherModel::loop(bool opening, quint64 token) {
    if (!current(token))
        return;
    const std::optional<QDateTime> fetchedAt =
        m_snapshot ? std::optional(m_snapshot->fetchedAt) : std::nullopt;
    const std::optional<double> delay =
        m_policy.delay(m_clock.wallDate(), fetchedAt, m_active, m_active, opening);
    // No delay means nothing to plan, and zero or less means now. Otherwise the time is rounded up
    // to whole milliseconds, 1.2504 s to 1251 ms, so the pass does not start early.
    if (!delay)
        return;
    if (*delay <= 0) {
        pass(token);
        return;
    }
    m_wait = m_clock.after(std::chrono::milliseconds(std::llround(std::ceil(*delay * 1000))),
                           [this, token] {
                               if (current(token))
                                   pass(token);
                           });
}

void WeatherModel::pass(quint64 token) {
    locate([this, token](std::optional<Located> located) {
        if (!current(token))
            return;
        if (!located) {
            // Without a fix the stored cell still serves, unless the permission was refused.
            const std::optional<WeatherCoordinate> stored =
                WeatherCoordinate::fromCell(m_localityCell);
            if (!stored ||
                (m_location && m_location->authorization() == LocationAuthorization::denied)) {
                failed(token);
                return;
            }
            // The empty place name lets name() use the locality kept for this cell.
            located = Located{*stored, QString()};
        }
        name(*located, token);
    });
}

void WeatherModel::name(const Located& located, quint64 token) {
    const QString cell = located.coordinate.cell();
    // The name that came with the fix goes first, then the name kept for the same cell; otherwise
    // the geocoder is asked.
    if (!located.placeName.isEmpty()) {
        fetch(located.coordinate, located.placeName, token);
        return;
    }
    if (cell == m_localityCell && !m_locality.isEmpty()) {
        fetch(located.coordinate, m_locality, token);
        return;
    }
    // A failed lookup yields a fallback name, so it does not hold back the forecast.
    m_client->placeName(located.coordinate)
        .then(this, [this, coordinate = located.coordinate, token](const QString& name) {
            if (current(token))
                fetch(coordinate, name, token);
        });
}

void WeatherModel::fetch(const WeatherCoordinate& coordinate, const QString& name, quint64 token) {
    m_client->fetch(coordinate, name)
        .then(this, [this, cell = coordinate.cell(), name,
                     token](const std::optional<WeatherSnapshot>& snapshot) {
            if (!current(token))
                return;
            if (!snapshot) {
                failed(token);
                return;
            }
            setSnapshot(snapshot);
            // m_locality and m_localityCell must change together, as name() takes the one for the
            // name of the other.
            setLocality(name);
            m_localityCell = cell;
            setFailure(std::nullopt);
            m_policy.succeeded();
            m_client->save(WeatherCache{*snapshot, cell});
            loop(false, token);
        });
}

void WeatherModel::failed(quint64 token) {
    if (!current(token))
        return;
    // Without a source the permission has no meaning; authorized is passed in its place, and the
    // first argument of failure() tells that the source is absent.
    const LocationAuthorization authorization =
        m_location ? m_location->authorization() : LocationAuthorization::authorized;
    const WeatherFailure failure =
        WeatherLocating::failure(m_location != nullptr, authorization, m_askedThisLaunch);
    setFailure(failure);
    m_policy.failed(m_clock.wallDate());
    // A refused permission ends the cycle, as waiting can't change it; after other failures the
    // policy decides when to try again.
    if (failure != WeatherFailure::locationOff)
        loop(false, token);
}

// Starts the refresh over with fresh back-off: with an opening pass, or with a pass right away
// when the place itself changed.
void WeatherModel::restart(bool immediately) {
    setFailure(std::nullopt);
    m_policy.succeeded();
    stopWork();
    // m_generation is read after stopWork(), so the new work carries the raised number. A direct
    // pass skips the policy's delay, which is worked out from the fetch time of the earlier
    // place's snapshot.
    if (immediately)
        pass(m_generation);
    else
        loop(true, m_generation);
}

void WeatherModel::ensureLocationSource() {
    if (m_location)
        return;
    if (const std::optional<WeatherPlace> place =
            WeatherPlace::stored(m_defaults.value(WeatherPlace::key)))
        m_location = std::make_unique<ManualLocation>(*place, m_clock);
    else if (m_locationService)
        m_location = m_locationService();
    if (!m_location)
        return;
    LocationSource* source = m_location.get();
    // The handlers carry the source they were connected for and compare it with m_location, so a
    // signal from a source that is no longer the current one is ignored.
    connect(source, &LocationSource::located, this,
            [this, source](const QList<LocationSource::Fix>& fixes) {
                locationUpdated(source, fixes);
            });
    connect(source, &LocationSource::failed, this, [this, source] {
        if (source == m_location.get())
            finishLocating(std::nullopt);
    });
    connect(source, &LocationSource::authorizationChanged, this,
            [this, source] { authorizationChanged(source); });
}

void WeatherModel::dropLocationSource() {
    if (!m_location)
        return;
    m_location->stopUpdates();
    m_location->disconnect(this);
    m_location.reset();
}

void WeatherModel::locate(LocationWait wait) {
    // The callback and the timer are in place before beginLocating(), which finishes at once when
    // the permission is refused and then needs to find both.
    m_locationWait = std::move(wait);
    m_locationTimeout =
        m_clock.after(std::chrono::milliseconds(qint64(WeatherLocating::answerTime * 1000)),
                      [this] { finishLocating(std::nullopt); });
    beginLocating();
}

void WeatherModel::beginLocating() {
    if (!m_active || !m_locationWait || !m_location)
        return;
    switch (m_location->authorization()) {
    case LocationAuthorization::authorized:
        m_location->requestLocation();
        break;
    case LocationAuthorization::denied:
        finishLocating(std::nullopt);
        break;
    case LocationAuthorization::notDetermined:
        // This model puts the question once. The wait stays open for the answer, and
        // authorizationChanged() then comes back here; if the answer takes longer than answerTime,
        // the timeout closes the wait.
        if (!m_askedThisLaunch) {
            m_askedThisLaunch = true;
            m_location->requestAuthorization();
        }
        break;
    }
}

void WeatherModel::finishLocating(std::optional<Located> result) {
    m_locationTimeout.reset();
    if (m_location)
        m_location->stopUpdates();
    // The callback is taken out before it is called, because it may lead through failed() and
    // loop() to a new locate() that sets m_locationWait again. This also makes a second result for
    // the same wait do nothing.
    if (LocationWait wait = std::exchange(m_locationWait, {}))
        wait(std::move(result));
}

void WeatherModel::locationUpdated(LocationSource* source,
                                   const QList<LocationSource::Fix>& fixes) {
    if (source != m_location.get() || !m_active)
        return;
    if (fixes.isEmpty()) {
        finishLocating(std::nullopt);
        return;
    }
    const LocationSource::Fix& fix = fixes.last();
    const std::optional<WeatherCoordinate> coordinate = WeatherLocating::fix(
        fix.latitude, fix.longitude, fix.accuracy, fix.time, m_clock.wallDate());
    finishLocating(coordinate ? std::optional(Located{*coordinate, fix.placeName}) : std::nullopt);
}

void WeatherModel::authorizationChanged(LocationSource* source) {
    if (source != m_location.get() || !m_active)
        return;
    if (m_location->authorization() == LocationAuthorization::denied) {
        stopWork();
        setFailure(WeatherFailure::locationOff);
        return;
    }
    // beginLocating() continues a wait that is still open and does nothing otherwise, leaving the
    // running cycle alone. Another failure, such as locationOff, may have ended the cycle, so it
    // starts over.
    if (!m_failure || m_failure == WeatherFailure::unavailable)
        beginLocating();
    else
        restart(false);
}

// A place chosen (or cleared) in Settings replaces the location source and, while shown, is
// fetched at once.
void WeatherModel::placeSettingChanged(const QString& key) {
    if (key != WeatherPlace::key)
        return;
    if (!m_active) {
        dropLocationSource();
        return;
    }
    // Done first, so the open wait is closed while the old source still exists.
    stopWork();
    dropLocationSource();
    ensureLocationSource();
    restart(true);
}

void WeatherModel::setSnapshot(const std::optional<WeatherSnapshot>& snapshot) {
    if (snapshot == m_snapshot)
        return;
    m_snapshot = snapshot;
    emit snapshotChanged();
    present();
}

void WeatherModel::setFailure(std::optional<WeatherFailure> failure) {
    if (failure == m_failure)
        return;
    m_failure = failure;
    emit failureChanged();
    present();
}

void WeatherModel::setLocality(const QString& locality) {
    if (locality == m_locality)
        return;
    m_locality = locality;
    emit localityChanged();
    present();
}

void WeatherModel::present() {
    WeatherPresentation presentation = WeatherPresentation::make(
        m_snapshot, m_failure, m_locality, m_clock.wallDate(),
        [](const QDateTime& time) { return time.toLocalTime(); }, QLocale());
    // One fetch can come here three times, once for each setter; the comparison keeps the view
    // from being told of a result like the last.
    if (presentation == m_presentation)
        return;
    m_presentation = std::move(presentation);
    emit presentationChanged();
}

void WeatherModel::scheduleViewRefresh() {
    // Each timer runs once and arms the next; configure(false) breaks the chain by dropping it.
    m_viewRefresh = m_clock.after(viewRefresh, [this] {
        present();
        scheduleViewRefresh();
    });
}

QString WeatherModel::failureId() const {
    return m_failure ? WeatherFailures::rawValue(*m_failure) : QString();
}

QVariantList WeatherModel::hours() const {
    QVariantList list;
    // The view reads these maps by key, so a renamed key must be changed there too.
    for (const WeatherHourCell& hour : m_presentation.hours)
        list.append(QVariantMap{{"time", hour.time},
                                {"symbol", hour.symbol},
                                {"name", hour.name},
                                {"temperature", hour.temperature}});
    return list;
}

QVariantList WeatherModel::days() const {
    QVariantList list;
    for (const WeatherDayRow& day : m_presentation.days)
        list.append(QVariantMap{{"weekday", day.weekday},
                                {"symbol", day.symbol},
                                {"name", day.name},
                                {"low", day.low},
                                {"high", day.high},
                                {"start", day.start},
                                {"width", day.width},
                                {"rangeLabel", day.rangeLabel}});
    return list;
}

QString WeatherModel::rainFrom() const {
    // Without rain in the presentation the two texts are empty and the fraction is 0.
    return m_presentation.rain ? m_presentation.rain->from : QString();
}

QString WeatherModel::rainChance() const {
    return m_presentation.rain ? m_presentation.rain->chance : QString();
}

double WeatherModel::rainFraction() const {
    return m_presentation.rain ? m_presentation.rain->fraction : 0;
}

QUrl WeatherModel::serviceLink() const {
    return m_attribution.value_or(WeatherClient::attribution()).service;
}

QUrl WeatherModel::legalLink() const {
    return m_attribution.value_or(WeatherClient::attribution()).legal;
}

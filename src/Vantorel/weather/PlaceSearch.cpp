/*
 * Turns typed text into a list of matching places and writes the picked one to the settings.
 * setText() starts a pause, start() sends the trimmed text when the pause ends, and answered()
 * either shows the result or asks again for newer text. m_pause and m_inFlight together decide who
 * sends next, so both must be cleared as soon as their wait is over. The weather model is not
 * called from here: it listens for the same settings key.
 */
#include "PlaceSearch.h"

#include "UserDefaults.h"
#include "WeatherLocation.h"

#include <QJsonObject>

PlaceSearch::PlaceSearch(UserDefaults& defaults, Clock& clock, QObject* parent)
    : QObject(parent)
    , m_defaults(defaults)
    , m_clock(clock)
    , m_client(defaults, nullptr, clock) {
    connect(&m_defaults, &UserDefaults::changed, this, [this](const QString& key) {
        if (key == WeatherPlace::key)
            emit chosenChanged();
    });
}

PlaceSearch::~PlaceSearch() = default;

void PlaceSearch::setText(const QString& text) {
    if (text == m_text)
        return;
    m_text = text;
    emit textChanged();
    // A request already in flight goes on, but its answer no longer fits the text and is dropped.
    if (text.trimmed().size() < 2) {
        m_pause.reset();
        setMatches({}, false);
        return;
    }
    m_pause = m_clock.after(pause, [this] { start(); });
}

void PlaceSearch::start() {
    m_pause.reset();
    const QString asked = m_text.trimmed();
    if (m_inFlight || asked.size() < 2)
        return;
    m_inFlight = true;
    m_asked = asked;
    emit searchingChanged();
    m_client.searchPlaces(asked).then(
        this, [this, asked](const std::optional<QList<OpenMeteo::PlaceMatch>>& found) {
            answered(asked, found);
        });
}

// An answer for a text the user has since changed is dropped, and the current text is asked for.
void PlaceSearch::answered(const QString& asked,
                           const std::optional<QList<OpenMeteo::PlaceMatch>>& found) {
    // Cleared first, since start() returns at once while a request is in flight.
    m_inFlight = false;
    emit searchingChanged();
    if (asked != m_text.trimmed()) {
        // With "Par" in flight while "Paris" is typed, nothing else would send "Paris" once the
        // pause has run out; a pause still running will.
        if (!m_pause)
            start();
        return;
    }
    // No answer gives an empty list with failed set; an answer without places gives an empty list
    // without it.
    setMatches(found.value_or(QList<OpenMeteo::PlaceMatch>()), !found);
}

void PlaceSearch::setMatches(const QList<OpenMeteo::PlaceMatch>& matches, bool failed) {
    if (matches == m_matches && failed == m_failed)
        return;
    m_matches = matches;
    m_failed = failed;
    emit matchesChanged();
}

QVariantList PlaceSearch::matches() const {
    QVariantList all;
    for (const OpenMeteo::PlaceMatch& match : m_matches) {
        QStringList detail;
        // Berlin in the region Berlin, Germany, shows just "Germany".
        for (const QString& part : {match.region, match.country})
            if (!part.isEmpty() && part != match.name)
                detail.append(part);
        all.append(QVariantMap{{QStringLiteral("name"), match.name},
                               {QStringLiteral("detail"), detail.join(QStringLiteral(", "))}});
    }
    return all;
}

QString PlaceSearch::chosen() const {
    const std::optional<WeatherPlace> place =
        WeatherPlace::stored(m_defaults.value(WeatherPlace::key));
    return place ? place->name : QString();
}

void PlaceSearch::choose(int index) {
    if (index < 0 || index >= m_matches.size())
        return;
    const OpenMeteo::PlaceMatch& match = m_matches.at(index);
    // Stored before setMatches() below, which replaces the list that match refers into.
    m_defaults.setValue(WeatherPlace::key,
                        QJsonObject{{QStringLiteral("name"), match.name},
                                    {QStringLiteral("latitude"), match.latitude},
                                    {QStringLiteral("longitude"), match.longitude}});
    m_pause.reset();
    m_text.clear();
    emit textChanged();
    setMatches({}, false);
}

void PlaceSearch::useMyLocation() {
    m_defaults.remove(WeatherPlace::key);
}

#pragma once

#include "Clock.h"
#include "OpenMeteo.h"
#include "WeatherClient.h"

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <memory>

class UserDefaults;

// The weather place chosen by name in Settings: the search text goes to the geocoding service a
// moment after the typing pauses, with at most one request in flight; choosing a match stores it
// as "weatherLocation", and "Use my location" removes it. Main thread only.
class PlaceSearch : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Settings creates the place search")

    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged FINAL)
    // Each match as {name, detail}: detail is the region and country, joined with ", ".
    Q_PROPERTY(QVariantList matches READ matches NOTIFY matchesChanged FINAL)
    Q_PROPERTY(bool searching READ searching NOTIFY searchingChanged FINAL)
    Q_PROPERTY(bool failed READ failed NOTIFY matchesChanged FINAL)
    // The stored place's name; empty while the location service is used.
    Q_PROPERTY(QString chosen READ chosen NOTIFY chosenChanged FINAL)

public:
    static constexpr std::chrono::milliseconds pause{400};

    PlaceSearch(UserDefaults& defaults, Clock& clock, QObject* parent = nullptr);
    ~PlaceSearch() override;

    QString text() const { return m_text; }
    void setText(const QString& text);
    QVariantList matches() const;
    bool searching() const { return m_inFlight; }
    bool failed() const { return m_failed; }
    QString chosen() const;

    Q_INVOKABLE void choose(int index);
    Q_INVOKABLE void useMyLocation();

signals:
    void textChanged();
    void matchesChanged();
    void searchingChanged();
    void chosenChanged();

private:
    void start();
    void answered(const QString& asked, const std::optional<QList<OpenMeteo::PlaceMatch>>& found);
    void setMatches(const QList<OpenMeteo::PlaceMatch>& matches, bool failed);

    UserDefaults& m_defaults;
    Clock& m_clock;
    WeatherClient m_client;
    QString m_text;
    std::unique_ptr<ClockTimer> m_pause;
    bool m_inFlight = false;
    // The text of the request in flight, so a later text is asked for once it is answered.
    QString m_asked;
    QList<OpenMeteo::PlaceMatch> m_matches;
    bool m_failed = false;
};

/*
 * Holds one set of weather state and offers it in two forms: C++ callers read typed values such as
 * the snapshot and failure, while QML reads strings, flags and lists, most of them straight from
 * m_presentation. The steps of a refresh are handed a token that current() checks against
 * m_generation, so a step can tell whether its pass is still wanted. A located place travels
 * through a callback kept in m_locationWait. QML re-reads a property only when its notify signal
 * fires, so changing m_presentation without presentationChanged would leave the panel showing old
 * values.
 */
#pragma once

#include "Clock.h"
#include "LocationSource.h"
#include "WeatherClient.h"
#include "WeatherPresentation.h"
#include "WeatherRefreshPolicy.h"
#include "WeatherSources.h"

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

// A forward declaration is enough because the class only keeps a reference; code that calls into
// it needs the full header.
class UserDefaults;

// The Weather module's model. While active it finds the location (or takes the place chosen in
// Settings), rounds it to its cell, names the place, fetches the forecast, publishes and caches
// it, and waits for the next refresh; failures back off. Stale work is dropped by a generation
// token checked after every wait. Main thread only.
class WeatherModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The panel model owns the weather model")

    Q_PROPERTY(QString locality READ locality NOTIFY localityChanged FINAL)
    Q_PROPERTY(QString failure READ failureId NOTIFY failureChanged FINAL)
    Q_PROPERTY(QString title READ title NOTIFY presentationChanged FINAL)
    Q_PROPERTY(QString banner READ banner NOTIFY presentationChanged FINAL)
    Q_PROPERTY(bool showsContent READ showsContent NOTIFY presentationChanged FINAL)
    Q_PROPERTY(bool showsAttribution READ showsAttribution NOTIFY presentationChanged FINAL)
    Q_PROPERTY(QString temperature READ temperature NOTIFY presentationChanged FINAL)
    Q_PROPERTY(QString conditionName READ conditionName NOTIFY presentationChanged FINAL)
    Q_PROPERTY(QString conditionSymbol READ conditionSymbol NOTIFY presentationChanged FINAL)
    Q_PROPERTY(QString highLow READ highLow NOTIFY presentationChanged FINAL)
    Q_PROPERTY(QString feelsLike READ feelsLike NOTIFY presentationChanged FINAL)
    Q_PROPERTY(QVariantList hours READ hours NOTIFY presentationChanged FINAL)
    Q_PROPERTY(QVariantList days READ days NOTIFY presentationChanged FINAL)
    Q_PROPERTY(bool rainExpected READ rainExpected NOTIFY presentationChanged FINAL)
    Q_PROPERTY(QString rainFrom READ rainFrom NOTIFY presentationChanged FINAL)
    Q_PROPERTY(QString rainChance READ rainChance NOTIFY presentationChanged FINAL)
    Q_PROPERTY(double rainFraction READ rainFraction NOTIFY presentationChanged FINAL)
    Q_PROPERTY(QString age READ age NOTIFY presentationChanged FINAL)
    Q_PROPERTY(QUrl serviceLink READ serviceLink NOTIFY attributionChanged FINAL)
    Q_PROPERTY(QUrl legalLink READ legalLink NOTIFY attributionChanged FINAL)

public:
    // How often the shown times (age line, next hours, rain) move on while active.
    static constexpr std::chrono::milliseconds viewRefresh{60000};

    // WeatherSources owns its cache through a unique_ptr and so cannot be copied: callers pass a
    // temporary or move theirs in. The defaults and the clock are kept by reference and must
    // outlive the model.
    WeatherModel(UserDefaults& defaults, WeatherSources sources, Clock& clock,
                 QObject* parent = nullptr);
    ~WeatherModel() override;

    // Starts the refresh when the module is shown and expanded while sampling, stops it
    // otherwise. The published values stay while inactive.
    void configure(bool active);
    bool active() const { return m_active; }

    // These getters return references into the model. The object behind them changes with later
    // updates, so a caller that needs a stable value takes a copy.
    const std::optional<WeatherSnapshot>& snapshot() const { return m_snapshot; }
    std::optional<WeatherFailure> failure() const { return m_failure; }
    const QString& locality() const { return m_locality; }
    const std::optional<WeatherAttributionLinks>& attribution() const { return m_attribution; }
    const WeatherPresentation& presentation() const { return m_presentation; }

    // QML cannot read the optional failure directly, so the failure property goes through this
    // string form.
    QString failureId() const;
    QString title() const { return m_presentation.title; }
    QString banner() const { return m_presentation.banner; }
    bool showsContent() const { return m_presentation.showsContent; }
    bool showsAttribution() const { return m_presentation.showsAttribution; }
    QString temperature() const { return m_presentation.temperature; }
    QString conditionName() const { return m_presentation.conditionName; }
    QString conditionSymbol() const { return m_presentation.conditionSymbol; }
    QString highLow() const { return m_presentation.highLow; }
    QString feelsLike() const { return m_presentation.feelsLike; }
    QVariantList hours() const;
    QVariantList days() const;
    // True exactly when the presentation holds a rain value; the optional itself is not something
    // QML can test.
    bool rainExpected() const { return m_presentation.rain.has_value(); }
    QString rainFrom() const;
    QString rainChance() const;
    double rainFraction() const;
    QString age() const { return m_presentation.age; }
    QUrl serviceLink() const;
    QUrl legalLink() const;

signals:
    // No property names this signal, so QML bindings do not follow it; they react to
    // presentationChanged. It serves C++ listeners.
    void snapshotChanged();
    void failureChanged();
    void localityChanged();
    void attributionChanged();
    void presentationChanged();

private:
    // A location found for a pass, with the place's own name when the user chose it.
    struct Located {
        WeatherCoordinate coordinate;
        QString placeName;
    };
    using LocationWait = std::function<void(std::optional<Located>)>;

    // Both conditions are needed. If a step began with token 4 and m_generation is now 5, its
    // result is refused even though the model is active; while inactive, a matching token is
    // refused too.
    bool current(quint64 token) const { return m_active && token == m_generation; }
    void startUp(quint64 token);
    void startRefresh(quint64 token);
    void loop(bool opening, quint64 token);
    void pass(quint64 token);
    void name(const Located& located, quint64 token);
    void fetch(const WeatherCoordinate& coordinate, const QString& name, quint64 token);
    void failed(quint64 token);
    void restart(bool immediately);
    void stopWork();

    void ensureLocationSource();
    void dropLocationSource();
    void locate(LocationWait wait);
    void beginLocating();
    void finishLocating(std::optional<Located> result);
    void locationUpdated(LocationSource* source, const QList<LocationSource::Fix>& fixes);
    void authorizationChanged(LocationSource* source);
    void placeSettingChanged(const QString& key);

    // The argument is optional so that the same setter can also clear the value; the same holds
    // for setFailure.
    void setSnapshot(const std::optional<WeatherSnapshot>& snapshot);
    void setFailure(std::optional<WeatherFailure> failure);
    void setLocality(const QString& locality);
    void present();
    void scheduleViewRefresh();

    UserDefaults& m_defaults;
    Clock& m_clock;
    // A factory rather than a source: it may be empty or return null, so both must be checked
    // before the result is used.
    std::function<std::unique_ptr<LocationSource>()> m_locationService;
    std::unique_ptr<WeatherClient> m_client;

    std::optional<WeatherSnapshot> m_snapshot;
    std::optional<WeatherFailure> m_failure;
    QString m_locality;
    std::optional<WeatherAttributionLinks> m_attribution;
    WeatherPresentation m_presentation;

    bool m_active = false;
    // Compared for equality only. A token is a copy of this number, so changing it makes each
    // token handed out earlier stale at once.
    quint64 m_generation = 0;
    WeatherRefreshPolicy m_policy;
    bool m_loadedCache = false;
    QString m_localityCell;
    // Members are destroyed in reverse order, so the timers declared below go before this source,
    // and the source goes before m_client.
    std::unique_ptr<LocationSource> m_location;
    std::unique_ptr<ClockTimer> m_wait;
    // There is room for one callback only: storing another replaces the one before it. An empty
    // optional passed to it means no location was found.
    LocationWait m_locationWait;
    std::unique_ptr<ClockTimer> m_locationTimeout;
    bool m_askedThisLaunch = false;
    std::unique_ptr<ClockTimer> m_viewRefresh;
};

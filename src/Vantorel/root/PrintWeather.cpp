/*
 * Runs a WeatherModel until it has a new forecast, reports a failure or exceeds a time limit, then
 * prints one JSON line. The exit status tells whether the forecast is new, not whether one was
 * printed.
 */
#include "PrintWeather.h"

#include "DefaultsFile.h"
#include "DesktopPlatform.h"
#include "EventLoopClock.h"
#include "ModeArguments.h"
#include "WeatherCacheFile.h"
#include "WeatherModel.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>

#include <cstdio>

namespace {
// Long enough for the location wait and the request's own time limit.
constexpr int longestRefresh = 40000;
} // namespace

int printWeather(const QStringList& arguments) {
    if (!ModeArguments::parseFor(arguments, ModeArguments::Mode::printWeather))
        return 2;
    std::optional<QCoreApplication> application;
    ModeArguments::ensureApplication(application);

    EventLoopClock clock;
    // Taken before the model exists, so that any forecast it fetches is dated at or after it and
    // fresh() can tell it from an older one.
    const QDateTime started = clock.wallDate();
    // Without the cache the model fetches at once, however recent the cached forecast is; the
    // cache only answers when the fetch fails.
    WeatherModel model(
        DefaultsFile::standard(),
        WeatherSources{std::move(DesktopPlatform::moduleSources().weather.location), nullptr},
        clock);
    QEventLoop loop;
    const auto fresh = [&] { return model.snapshot() && model.snapshot()->fetchedAt >= started; };
    QObject::connect(&model, &WeatherModel::snapshotChanged, &loop, [&] {
        if (fresh())
            loop.quit();
    });
    QObject::connect(&model, &WeatherModel::failureChanged, &loop, [&] {
        // The signal may also mean that a failure was cleared, which must not end the wait.
        if (model.failure())
            loop.quit();
    });
    // Ends the wait after 40 seconds when neither signal has done so.
    QTimer::singleShot(longestRefresh, &loop, &QEventLoop::quit);
    model.configure(true);
    loop.exec();
    model.configure(false);

    std::optional<WeatherSnapshot> snapshot = model.snapshot();
    if (!snapshot) {
        // The cached forecast goes into the local copy alone. fresh() still asks the model, so
        // such a line says "fresh": false.
        if (const std::optional<WeatherCache> cache = WeatherCacheFile::standard().read())
            snapshot = cache->snapshot;
    }
    QJsonObject printed{
        {"snapshot", snapshot ? QJsonValue(snapshot->toJson()) : QJsonValue()},
        {"failure",
         model.failure() ? QJsonValue(WeatherFailures::rawValue(*model.failure())) : QJsonValue()},
        {"fresh", fresh()},
    };
    const QByteArray line = QJsonDocument(printed).toJson(QJsonDocument::Compact) + '\n';
    std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
    // A cached forecast therefore gives 1, even though it was printed.
    return fresh() ? 0 : 1;
}

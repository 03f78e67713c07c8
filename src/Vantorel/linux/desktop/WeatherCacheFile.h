#pragma once

#include "PlatformLayer.h"

#include "WeatherCacheStore.h"

#include <QString>

// The weather cache "Vantorel/weather.json" in a data folder ($XDG_DATA_HOME unless a test names
// another): the file 0600, its folder 0700, replaced atomically.
class WeatherCacheFile : public WeatherCacheStore {
public:
    explicit WeatherCacheFile(const QString& dataFolder);
    static WeatherCacheFile standard();

    QString path() const { return m_path; }

    std::optional<WeatherCache> read() override;
    void write(const WeatherCache& cache) override;

private:
    QString m_path;
};

/*
 * Loads and saves the weather cache at one path below the data folder. A file that cannot be
 * opened reads as no cache, and a failed save is not reported to the caller.
 */
#include "WeatherCacheFile.h"

#include "PrivateFiles.h"
#include "StatsSignpost.h"
#include "XdgFolders.h"

#include <QFile>
#include <QFileInfo>

WeatherCacheFile::WeatherCacheFile(const QString& dataFolder)
    : m_path(dataFolder + QStringLiteral("/Vantorel/weather.json")) {}

WeatherCacheFile WeatherCacheFile::standard() {
    return WeatherCacheFile(XdgFolders::dataHome());
}

std::optional<WeatherCache> WeatherCacheFile::read() {
    // The measured interval covers opening, reading and decoding together.
    return StatsSignpost::measure("WeatherCacheRead", [&]() -> std::optional<WeatherCache> {
        QFile file(m_path);
        if (!file.open(QIODevice::ReadOnly))
            return std::nullopt;
        // One byte past the limit is enough to refuse an oversized file without reading it all.
        return WeatherCache::decode(file.read(WeatherCache::maximumSize));
    });
}

void WeatherCacheFile::write(const WeatherCache& cache) {
    // The folder is made first, since a fresh data folder has none; if that fails, no write is
    // tried.
    if (PrivateFiles::makeFolder(QFileInfo(m_path).path()))
        PrivateFiles::writeAtomically(m_path, cache.encode());
}

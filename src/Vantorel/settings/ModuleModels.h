#pragma once

#include "AppMemoryModel.h"
#include "FramePublication.h"
#include "LiveStats.h"
#include "ModuleWork.h"
#include "NowPlayingModel.h"
#include "WeatherModel.h"

#include <memory>

class UserDefaults;

// The module models, made from the platform's sources, and the one place that starts and stops
// their work. Main thread only.
class ModuleModels {
public:
    ModuleModels(UserDefaults& defaults, ModuleSources sources, Clock& clock);
    ~ModuleModels();

    FramePublication& publication() { return *m_publication; }
    LiveStats& stats() { return *m_stats; }
    AppMemoryModel& appMemory() { return *m_appMemory; }
    NowPlayingModel& nowPlaying() { return *m_nowPlaying; }
    const NowPlayingModel& nowPlaying() const { return *m_nowPlaying; }
    WeatherModel& weather() { return *m_weather; }

    // Starts or stops each model's work to match `state`.
    void configure(const SamplingState& state);
    // Stops all work as the panel starts to close, keeping what the views show.
    void stop();

private:
    std::unique_ptr<AppMemoryModel> m_appMemory;
    std::unique_ptr<WeatherModel> m_weather;
    // Before the sampler and Now Playing, which publish through it.
    std::unique_ptr<FramePublication> m_publication;
    std::unique_ptr<LiveStats> m_stats;
    std::unique_ptr<NowPlayingModel> m_nowPlaying;
};

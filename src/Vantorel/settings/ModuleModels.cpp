/*
 * Builds the module models and drives their work from one sampling state. ModuleWork turns that
 * state into what each model should do, and configure passes it on. The stats and Now Playing
 * models share one publication queue, which applies their view updates in batches.
 */
#include "ModuleModels.h"

#include "StatsSignpost.h"

ModuleModels::ModuleModels(UserDefaults& defaults, ModuleSources sources, Clock& clock)
    : m_appMemory(std::make_unique<AppMemoryModel>(std::move(sources.appMemory), clock))
    , m_weather(std::make_unique<WeatherModel>(defaults, std::move(sources.weather), clock)) {
    // The queued view updates land together, in queue order, as one measured batch.
    m_publication = std::make_unique<FramePublication>(
        clock, [](const QList<FramePublication::Update>& updates) {
            StatsSignpost::measure("Apply", [&] {
                for (const FramePublication::Update& update : updates)
                    update();
            });
        });
    // Both are taken out first, because `sources` is moved into LiveStats below and must not be
    // read afterwards.
    const QString adapter = sources.nowPlayingAdapter;
    auto names = std::move(sources.applicationNames);
    m_stats = std::make_unique<LiveStats>(m_publication.get(), std::move(sources), clock);
    m_nowPlaying =
        std::make_unique<NowPlayingModel>(m_publication.get(), clock, adapter, std::move(names));
}

ModuleModels::~ModuleModels() = default;

void ModuleModels::configure(const SamplingState& state) {
    const ModuleWork work = ModuleWork::of(state);
    m_weather->configure(work.weather);
    // Any value other than `follow` stops the model; its argument is true only for `forget`.
    if (work.nowPlaying == ModuleWork::Track::follow)
        m_nowPlaying->start();
    else
        m_nowPlaying->stop(work.nowPlaying == ModuleWork::Track::forget);
    m_appMemory->configure(work.appMemory);
    m_stats->configure(work.system, work.network);
    m_stats->storage()->configure(work.storage, work.networkVolumes);
}

void ModuleModels::stop() {
    // Cancelled first, so that updates still queued do not land while the models are being
    // stopped.
    m_publication->cancel();
    m_nowPlaying->stop(true);
    m_appMemory->configure(false);
    m_weather->configure(false);
    m_stats->stop(false);
}

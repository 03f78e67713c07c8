/*
 * Turns one sampling state into the work each module model does: weather, following the player and
 * app memory need the open panel, while the other flags come from the preferences or settings
 * alone.
 */
#include "ModuleWork.h"

ModuleWork ModuleWork::of(const SamplingState& state) {
    const ModulePreferences& modules = state.modules;
    // While the panel is not fully open this is false even for an active module.
    const auto open = [&](ModuleKind kind) { return state.sampling && modules.isActive(kind); };
    ModuleWork work;
    work.weather = open(ModuleKind::weather);
    // A collapsed heading keeps its last track; stopped otherwise, the module forgets it.
    if (open(ModuleKind::nowPlaying))
        work.nowPlaying = Track::follow;
    else if (modules.collapsed.contains(ModuleKind::nowPlaying))
        work.nowPlaying = Track::keep;
    work.appMemory = state.showAppMemory && open(ModuleKind::system);
    work.system = modules.isActive(ModuleKind::system);
    work.network = modules.isActive(ModuleKind::network);
    work.storage = modules.isActive(ModuleKind::storage);
    work.networkVolumes = state.showNetworkVolumes;
    return work;
}

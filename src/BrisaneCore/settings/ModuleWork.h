#pragma once

#include "ModulePreferences.h"

// What decides which module models work.
struct SamplingState {
    // The panel is fully open.
    bool sampling = false;
    ModulePreferences modules;
    bool showAppMemory = false;
    bool showNetworkVolumes = false;
};

// Which module models work in a sampling state. System, Network and Storage follow the module
// list alone: their readers run while the panel is visible, which their sampler tracks itself.
struct ModuleWork {
    // Now Playing follows the player, or stops keeping or forgetting its track.
    enum class Track { follow, keep, forget };

    bool weather = false;
    Track nowPlaying = Track::forget;
    bool appMemory = false;
    bool system = false;
    bool network = false;
    bool storage = false;
    // Whether Storage lists network volumes.
    bool networkVolumes = false;

    static ModuleWork of(const SamplingState& state);

    bool operator==(const ModuleWork&) const = default;
};

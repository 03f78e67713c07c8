#pragma once

#include "Clock.h"

#include <chrono>
#include <memory>

class PanelPresenter;
struct PanelPlatform;

// Memory handed back while the panel rests. The closed view's script objects and the free heap
// go back a moment after each window went, unless a new one was shown meanwhile. The pages of
// code and data mapped so far go back when the launch has settled without a summon and at the
// first close, not later: a summon after that maps again only what every summon needs.
class PanelMemoryRelief {
public:
    static constexpr std::chrono::milliseconds trimDelay{100};
    // The launch has settled when this long has passed without a summon.
    static constexpr std::chrono::milliseconds launchSettleDelay{2000};

    PanelMemoryRelief(PanelPlatform& platform, PanelPresenter& presenter);

    // A show begins: a summon before the launch settled leaves the first use to the first close.
    void showing();
    // The panel's window went.
    void windowReleased();
    void cancel();

private:
    void relieve(bool afterPanel);

    PanelPlatform& m_platform;
    PanelPresenter& m_presenter;
    std::unique_ptr<ClockTimer> m_trim;
    std::unique_ptr<ClockTimer> m_launchSettle;
    bool m_firstUseMemoryHeld = true;
};

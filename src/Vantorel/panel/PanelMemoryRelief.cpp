/*
 * Runs two waits on the platform's clock, one from construction and one from each released window,
 * which both end in relieve().
 */
#include "PanelMemoryRelief.h"

#include "PanelPlatform.h"
#include "PanelPresenter.h"

PanelMemoryRelief::PanelMemoryRelief(PanelPlatform& platform, PanelPresenter& presenter)
    : m_platform(platform)
    , m_presenter(presenter) {
    m_launchSettle = m_platform.clock->after(launchSettleDelay, [this] { relieve(false); });
}

void PanelMemoryRelief::showing() {
    m_launchSettle.reset();
}

void PanelMemoryRelief::windowReleased() {
    const qint64 generation = m_presenter.generation();
    // The noted generation keeps a wait from an earlier window from acting once the presenter's
    // generation has moved on.
    m_trim = m_platform.clock->after(trimDelay, [this, generation] {
        if (!m_presenter.visible() && generation == m_presenter.generation())
            relieve(true);
    });
}

void PanelMemoryRelief::relieve(bool afterPanel) {
    m_launchSettle.reset();
    m_presenter.views().collectGarbage();
    if (m_platform.relieveMemory)
        m_platform.relieveMemory();
    if (m_firstUseMemoryHeld && m_platform.releaseFirstUseMemory)
        m_platform.releaseFirstUseMemory();
    // Only a close clears the flag, so a relief at 2000 ms after launch still leaves the first
    // close its own release.
    if (afterPanel)
        m_firstUseMemoryHeld = false;
}

void PanelMemoryRelief::cancel() {
    m_trim.reset();
    m_launchSettle.reset();
}

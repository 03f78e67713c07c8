#pragma once

#include "ExpansionState.h"
#include "PanelLayout.h"
#include "PanelMemoryRelief.h"
#include "PanelPlatform.h"
#include "PanelPointerRules.h"
#include "PanelPresenter.h"
#include "PanelSizing.h"

#include <QObject>
#include <QSizeF>

#include <optional>

class PanelModel;
class PanelWindow;
class UserDefaults;

// The panel: when it opens, on which display and with which frame, when it stays and when it
// goes. The presenter shows and hides the window, the pointer's rules decide when it opens and
// closes by themselves, the sizing keeps its frame, and the memory relief follows its rests; this
// puts them together for the delegate. Main thread only.
class PanelController : public QObject {
    Q_OBJECT
public:
    PanelController(PanelModel& model, UserDefaults& defaults, PanelPlatform& platform,
                    QObject* parent = nullptr);
    ~PanelController() override;

    // The shortcut's and the status item's action.
    void toggle();
    // Opens the panel on the display the platform picks for a summon.
    void show();
    void hide();
    void togglePin();
    void activateFromPanelClick();
    // A summon relay for `pid`; 0 means whichever instance owns the panel.
    // A relay for another process is ignored; returns whether this one was meant.
    bool summoned(qint32 pid);
    // Re-applies the Always on Top policy to the window.
    void applyWindowMode();
    // The panel's side of the settings window opening and closing.
    void settingsOpened();
    void settingsClosed();

    // The resize strips report the total drag since it began; `done` on the final report.
    void resize(double delta, bool done);
    void resizeHeight(double delta, bool done);
    void resizeCorner(QSizeF delta, bool done);
    void resetHeight();
    void changeLayout(PanelLayout layout);

    void suspendSampling();
    void resumeSampling();
    // Ends every pending wait and gives the Escape key back; at termination.
    void cancelTasks();
    // No longer hears the desktop's pointer, windows and displays; at termination.
    void stopListening();

    bool visible() const { return m_presenter.visible(); }
    bool animating() const { return m_presenter.animating(); }
    const ExpansionState& expansion() const { return m_rules.expansion(); }
    bool escapeArmed() const { return m_rules.escapeArmed(); }
    // The window while the panel is shown or closing.
    PanelWindow* window() const { return m_presenter.window(); }
    const std::optional<PanelDisplay>& screen() const { return m_presenter.display(); }

signals:
    void visibleChanged(bool visible);

private:
    bool lockedNow() const;
    void showFromCorner(const QString& displayKey);
    void open(const PanelDisplay& display, bool byCorner);
    void screensChanged();
    void lockEngaged();
    void drag(PanelResize::Edge edge, QSizeF delta, bool done);

    PanelModel& m_model;
    PanelPlatform& m_platform;
    PanelPresenter m_presenter;
    PanelSizing m_sizing;
    PanelPointerRules m_rules;
    PanelMemoryRelief m_memory;
};

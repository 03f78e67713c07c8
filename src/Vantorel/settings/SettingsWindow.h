#pragma once

#include <QQuickView>

#include <functional>

class PanelModel;
class PlaceSearch;
class ShortcutRecorder;

// The program's one ordinary window: the settings view on the panel model. Key presses go to
// the shortcut recording first; Ctrl+W closes the window and Ctrl+Q quits the program.
class SettingsWindow : public QQuickView {
    Q_OBJECT
public:
    static constexpr int fixedWidth = 440;
    static constexpr int startHeight = 640;

    SettingsWindow(PanelModel& model, ShortcutRecorder& recorder, PlaceSearch& places);
    ~SettingsWindow() override;

    // Takes a key press before the view sees it; returns whether it was consumed.
    std::function<bool(const QKeyEvent& event)> recordKey;
    std::function<void()> onQuit;
    // The window is closing, by Ctrl+W or the window manager.
    std::function<void()> onClose;

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

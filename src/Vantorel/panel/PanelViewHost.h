#pragma once

#include <QQmlComponent>
#include <QQmlEngine>

#include <memory>

class PanelModel;
class QQuickItem;

// The one QML engine and the compiled panel view, kept for the program's life: a window's
// content made from them shows its first frame in a few milliseconds.
class PanelViewHost {
public:
    PanelViewHost();
    ~PanelViewHost();

    // A new panel view on `model`; null (and logged) when it cannot be created.
    std::unique_ptr<QQuickItem> create(PanelModel& model, bool composited);
    // Frees what the script engine still holds of views already destroyed.
    void collectGarbage();

private:
    QQmlEngine m_engine;
    std::unique_ptr<QQmlComponent> m_component;
};

/*
 * Compiles the panel view once against a single engine and creates a new instance of it on
 * request. A compile error is logged, not thrown.
 */
#include "PanelViewHost.h"

#include "Logging.h"
#include "PanelModel.h"
#include "ViewEngine.h"

#include <QQuickItem>

PanelViewHost::PanelViewHost() {
    ViewEngine::prepare(m_engine);
    m_component = std::make_unique<QQmlComponent>(
        &m_engine, QUrl(QStringLiteral("qrc:/Vantorel/PanelView.qml")));
    if (m_component->isError())
        qCCritical(logPanel, "The panel view does not compile: %s",
                   qUtf8Printable(m_component->errorString()));
}

// Members go in reverse order of declaration, so the component is destroyed before the engine it
// was compiled with.
PanelViewHost::~PanelViewHost() = default;

std::unique_ptr<QQuickItem> PanelViewHost::create(PanelModel& model, bool composited) {
    std::unique_ptr<QObject> created(m_component->createWithInitialProperties(
        {{QStringLiteral("model"), QVariant::fromValue<QObject*>(&model)},
         {QStringLiteral("composited"), composited}}));
    auto* item = qobject_cast<QQuickItem*>(created.get());
    // Covers both a failed creation and a root object that is no QQuickItem; `created` then
    // deletes whatever was made.
    if (!item) {
        qCCritical(logPanel, "The panel view could not be created: %s",
                   qUtf8Printable(m_component->errorString()));
        return nullptr;
    }
    created.release();
    return std::unique_ptr<QQuickItem>(item);
}

void PanelViewHost::collectGarbage() {
    m_engine.collectGarbage();
}

/*
 * Adds the embedded resources' root to an engine's QML import path.
 */
#include "ViewEngine.h"

#include <QQmlEngine>

void ViewEngine::prepare(QQmlEngine& engine) {
    engine.addImportPath(QStringLiteral("qrc:/"));
}

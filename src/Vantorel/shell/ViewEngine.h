#pragma once

class QQmlEngine;

namespace ViewEngine {

// Lets `engine` find the module's QML files, which are compiled into the program under
// qrc:/Vantorel/. Every engine that shows the panel's views needs this once.
void prepare(QQmlEngine& engine);

} // namespace ViewEngine

#pragma once

// Helpers for tests that build the panel's QML views offscreen.

#include "Appearance.h"
#include "MeterItem.h"
#include "ViewEngine.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QRegularExpression>
#include <QTest>

#include <memory>

namespace ViewTesting {

// Every item below `root` (itself included) whose objectName is `name`, in tree order. Repeater
// delegates are not QObject children of the view, so this walks the item tree.
inline QList<QQuickItem*> items(QQuickItem* root, const QString& name) {
    QList<QQuickItem*> found;
    if (!root)
        return found;
    if (root->objectName() == name)
        found.append(root);
    for (QQuickItem* child : root->childItems())
        found += items(child, name);
    return found;
}

inline QQuickItem* item(QQuickItem* root, const QString& name) {
    const QList<QQuickItem*> all = items(root, name);
    return all.isEmpty() ? nullptr : all.constFirst();
}

// Only the items that are shown, their ancestors included.
inline QList<QQuickItem*> visibleItems(QQuickItem* root, const QString& name) {
    QList<QQuickItem*> shown;
    for (QQuickItem* found : items(root, name)) {
        if (found->isVisible())
            shown.append(found);
    }
    return shown;
}

// The meter `root` is, or else the first one below it.
inline MeterItem* meter(QQuickItem* root) {
    if (auto* found = qobject_cast<MeterItem*>(root))
        return found;
    for (QQuickItem* child : root ? root->childItems() : QList<QQuickItem*>()) {
        if (MeterItem* found = meter(child))
            return found;
    }
    return nullptr;
}

// Where the segments of that meter are headed, and their widths.
inline QList<SegmentFrame> segmentFrames(QQuickItem* root) {
    MeterItem* found = meter(root);
    return found ? found->targetFrames() : QList<SegmentFrame>();
}

inline QList<double> segmentWidths(QQuickItem* root) {
    QList<double> widths;
    for (const SegmentFrame& frame : segmentFrames(root))
        widths.append(frame.width);
    return widths;
}

inline QColor segmentColor(QQuickItem* root, qsizetype index = 0) {
    MeterItem* found = meter(root);
    return found ? found->segmentColor(index) : QColor();
}

// A fixed appearance for the whole process, so tests do not depend on the desktop.
inline FixedAppearanceSource* fixAppearance(AppearanceSettings settings = {}) {
    auto source = std::make_unique<FixedAppearanceSource>(settings);
    FixedAppearanceSource* fixed = source.get();
    Appearance::instance().setSource(std::move(source));
    return fixed;
}

// Builds `qml` (which imports QtQuick and Vantorel) with the given initial properties.
inline std::unique_ptr<QQuickItem> create(QQmlEngine& engine, const QByteArray& qml,
                                          const QVariantMap& properties = {}) {
    ViewEngine::prepare(engine);
    // A misspelt binding in a view only warns while the view loads or updates; here it fails.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("^qrc:/Vantorel/")));
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nimport Vantorel\n" + qml, QUrl("qrc:/test/View.qml"));
    if (!component.isReady()) {
        qWarning().noquote() << component.errorString();
        return nullptr;
    }
    std::unique_ptr<QObject> object(component.createWithInitialProperties(properties));
    if (!object) {
        qWarning().noquote() << component.errorString();
        return nullptr;
    }
    auto* quickItem = qobject_cast<QQuickItem*>(object.get());
    if (!quickItem)
        return nullptr;
    object.release();
    return std::unique_ptr<QQuickItem>(quickItem);
}

} // namespace ViewTesting

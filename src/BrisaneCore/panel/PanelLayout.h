#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

// Vertical column at the left edge, or horizontal strip under the menu bar; chosen per display.
enum class PanelLayout { vertical, horizontal };

namespace PanelLayouts {
QList<PanelLayout> allCases();
// Also the layout's id and its stored form.
QString rawValue(PanelLayout layout);
std::optional<PanelLayout> fromRawValue(const QString& rawValue);
QString title(PanelLayout layout);
// An entry that is missing, not a string or an unknown string reads as vertical.
PanelLayout stored(const QJsonObject& layouts, const QString& displayKey);
} // namespace PanelLayouts

// The layout of each display, stored under "panelLayoutByDisplay" as a dictionary from display
// key to raw value. `Store` is any defaults store with `QJsonValue value(key)` and
// `setValue(key, QJsonValue)`.
template <class Store> class PanelLayoutPreferences {
public:
    static inline const QString key = QStringLiteral("panelLayoutByDisplay");

    explicit PanelLayoutPreferences(Store& defaults)
        : m_defaults(&defaults) {}

    PanelLayout layout(const QString& displayKey) const {
        return PanelLayouts::stored(layouts(), displayKey);
    }

    void save(PanelLayout layout, const QString& displayKey) {
        QJsonObject all = layouts();
        all.insert(displayKey, PanelLayouts::rawValue(layout));
        m_defaults->setValue(key, all);
    }

private:
    // A stored value that is not a dictionary reads as empty and is replaced on the next save.
    QJsonObject layouts() const { return m_defaults->value(key).toObject(); }

    Store* m_defaults;
};

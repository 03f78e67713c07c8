#pragma once

#include "PanelGeometry.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>
#include <utility>

// The remembered panel height of each display, one store per layout ("panelHeightsByDisplay"
// for the column, "panelHorizontalHeightsByDisplay" for the strip): a dictionary from display key
// to height in points. `Store` is any defaults store with `QJsonValue value(key)` and
// `setValue(key, QJsonValue)`.
namespace PanelHeights {
inline const QString verticalKey = QStringLiteral("panelHeightsByDisplay");
inline const QString horizontalKey = QStringLiteral("panelHorizontalHeightsByDisplay");

// Present only for a finite number greater than 0; anything else stored reads as none.
std::optional<double> stored(const QJsonObject& heights, const QString& displayKey);
// Whether a height may be written at all: finite and greater than 0.
bool storable(double height);
} // namespace PanelHeights

template <class Store> class PanelHeightPreferences {
public:
    PanelHeightPreferences(Store& defaults, QString key)
        : m_defaults(&defaults)
        , m_key(std::move(key)) {}

    const QString& key() const { return m_key; }

    std::optional<double> savedHeight(const QString& displayKey) const {
        return PanelHeights::stored(heights(), displayKey);
    }

    double height(const QString& displayKey, double maximum) const {
        return PanelGeometry::clampedHeight(savedHeight(displayKey), maximum);
    }

    // Other values than a finite positive height leave the store untouched.
    void save(double height, const QString& displayKey) {
        if (!PanelHeights::storable(height))
            return;
        QJsonObject all = heights();
        all.insert(displayKey, height);
        m_defaults->setValue(m_key, all);
    }

    // Writes the dictionary back even when nothing was removed, never deletes the key.
    void reset(const QString& displayKey) {
        QJsonObject all = heights();
        all.remove(displayKey);
        m_defaults->setValue(m_key, all);
    }

private:
    // A stored value that is not a dictionary reads as empty and is replaced on the next save.
    QJsonObject heights() const { return m_defaults->value(m_key).toObject(); }

    Store* m_defaults;
    QString m_key;
};

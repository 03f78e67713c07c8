#include "PanelLayout.h"

QList<PanelLayout> PanelLayouts::allCases() {
    return {PanelLayout::vertical, PanelLayout::horizontal};
}

QString PanelLayouts::rawValue(PanelLayout layout) {
    return layout == PanelLayout::horizontal ? QStringLiteral("horizontal")
                                             : QStringLiteral("vertical");
}

std::optional<PanelLayout> PanelLayouts::fromRawValue(const QString& rawValue) {
    for (PanelLayout layout : allCases()) {
        if (PanelLayouts::rawValue(layout) == rawValue)
            return layout;
    }
    return std::nullopt;
}

QString PanelLayouts::title(PanelLayout layout) {
    return layout == PanelLayout::horizontal ? QStringLiteral("Horizontal")
                                             : QStringLiteral("Vertical");
}

PanelLayout PanelLayouts::stored(const QJsonObject& layouts, const QString& displayKey) {
    const QJsonValue entry = layouts.value(displayKey);
    return entry.isString() ? fromRawValue(entry.toString()).value_or(PanelLayout::vertical)
                            : PanelLayout::vertical;
}

#pragma once

#include <QJsonArray>
#include <QJsonValue>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

// The five panel modules, in their default order.
enum class ModuleKind { nowPlaying, weather, system, network, storage };

inline size_t qHash(ModuleKind kind, size_t seed = 0) noexcept {
    return qHash(static_cast<int>(kind), seed);
}

namespace ModuleKinds {
const QList<ModuleKind>& allCases();
// The identifier, also the stored form.
QString rawValue(ModuleKind kind);
// Exact match, letter case included.
std::optional<ModuleKind> fromRawValue(const QString& rawValue);
QString title(ModuleKind kind);
QString symbol(ModuleKind kind);
} // namespace ModuleKinds

// The user's module order with the hidden and the collapsed modules. The order always holds each
// of the five kinds exactly once, whatever was stored.
struct ModulePreferences {
    static constexpr QLatin1StringView orderKey{"moduleOrder"};
    static constexpr QLatin1StringView hiddenKey{"hiddenModules"};
    static constexpr QLatin1StringView collapsedKey{"collapsedModules"};

    QList<ModuleKind> order;
    QSet<ModuleKind> hidden;
    QSet<ModuleKind> collapsed;

    // From stored identifier lists, which may be outdated or damaged; never fails.
    explicit ModulePreferences(const QStringList& order = {}, const QStringList& hidden = {},
                               const QStringList& collapsed = {});

    // From the stored values of the three keys; absent or wrong-typed values read as empty.
    static ModulePreferences stored(const QJsonValue& order, const QJsonValue& hidden,
                                    const QJsonValue& collapsed);
    // A stored value as a list: only an array made entirely of strings counts.
    static QStringList storedList(const QJsonValue& value);

    // The values to store under the three keys.
    QJsonArray storedOrder() const;
    QJsonArray storedHidden() const;
    QJsonArray storedCollapsed() const;

    // Neither hidden nor collapsed: the module does its data work.
    bool isActive(ModuleKind kind) const;

    // Moves the modules at `offsets` so they land before the module now at `destination` (the
    // end when it equals the count), keeping their relative order. Offsets outside the list are
    // ignored.
    void move(const QList<qsizetype>& offsets, qsizetype destination);

    bool operator==(const ModulePreferences&) const = default;
};

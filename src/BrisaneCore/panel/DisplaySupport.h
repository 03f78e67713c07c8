#pragma once

#include "Palette.h"

#include <QList>
#include <QString>

#include <array>
#include <functional>
#include <optional>
#include <utility>

namespace DisplayChange {

// Assigns only when the value really changed, so bound views are not invalidated for nothing.
template <class T, class Assign> bool publish(const T& value, const T& current, Assign&& assign) {
    if (value == current)
        return false;
    std::forward<Assign>(assign)(value);
    return true;
}

} // namespace DisplayChange

// Holds a resolved handle across reads. A failed read releases the handle, so the next read
// resolves afresh instead of reading a handle that went stale.
template <class Handle> struct ResourceCache {
    std::optional<Handle> handle;

    template <class Value>
    std::optional<Value> read(const std::function<std::optional<Handle>()>& resolve,
                              const std::function<std::optional<Value>(const Handle&)>& read,
                              const std::function<void(const Handle&)>& release) {
        if (!handle)
            handle = resolve();
        if (!handle)
            return std::nullopt;
        if (std::optional<Value> value = read(*handle))
            return value;
        release(*handle);
        handle.reset();
        return std::nullopt;
    }

    void clear(const std::function<void(const Handle&)>& release) {
        if (!handle)
            return;
        release(*handle);
        handle.reset();
    }
};

// The user's two-tone palettes for bars, meters and accents.
enum class BarColorSet {
    brownSand,
    sageGrey,
    wineGold,
    navyCream,
    mochaTaupe,
    alpenglowSlate,
    lavenderOat
};

namespace BarColorSets {
const QList<BarColorSet>& allCases();
QString rawValue(BarColorSet set);
// Exact match, letter case included.
std::optional<BarColorSet> fromRawValue(const QString& rawValue);
QString title(BarColorSet set);
// The stored setting: absent or not a palette's name reads as brown sand.
BarColorSet saved(const std::optional<QString>& rawValue);
// The first, second and third colour as 0xRRGGBB for the light or dark appearance.
std::array<quint32, 3> hex(BarColorSet set, bool dark);
std::array<SRGBColor, 3> colors(BarColorSet set, bool dark);
} // namespace BarColorSets

namespace MenuBarState {
// The status-item image: it shows only whether the panel is open; pinning does not change it.
QString asset(bool visible, bool pinned);
} // namespace MenuBarState

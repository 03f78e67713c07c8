/*
 * Holds the order of the modules and the sets of hidden and collapsed ones, and converts them to
 * and from JSON. Stored values pass through storedList() into the constructor, which drops what it
 * does not know and completes the order, so that each kind in the table appears exactly once.
 * move() only rearranges and keeps that rule.
 */
#include "ModulePreferences.h"

#include "RawValues.h"

#include <algorithm>

namespace {

struct KindEntry {
    ModuleKind value;
    const char* id;
    const char* title;
    const char* symbol;
};

// The ids are the saved form. After renaming one, the old string is dropped on reading, so a
// module hidden under it would show again.
constexpr auto moduleKinds = rawValues<KindEntry>({
    {ModuleKind::nowPlaying, "nowPlaying", "Now Playing", "music.note"},
    {ModuleKind::weather, "weather", "Weather", "cloud.sun"},
    {ModuleKind::system, "system", "System", "cpu"},
    {ModuleKind::network, "network", "Network", "network"},
    {ModuleKind::storage, "storage", "Storage", "externaldrive"},
});

QSet<ModuleKind> kindSet(const QStringList& rawValues) {
    QSet<ModuleKind> set;
    for (const QString& rawValue : rawValues) {
        if (const std::optional<ModuleKind> kind = ModuleKinds::fromRawValue(rawValue))
            set.insert(*kind);
    }
    return set;
}

// In allCases order, so the stored file does not change between runs for the same set.
QJsonArray storedSet(const QSet<ModuleKind>& set) {
    QJsonArray array;
    for (ModuleKind kind : ModuleKinds::allCases()) {
        if (set.contains(kind))
            array.append(ModuleKinds::rawValue(kind));
    }
    return array;
}

} // namespace

namespace ModuleKinds {

const QList<ModuleKind>& allCases() {
    static const QList<ModuleKind> cases = moduleKinds.cases();
    return cases;
}

QString rawValue(ModuleKind kind) {
    return moduleKinds.id(kind);
}

std::optional<ModuleKind> fromRawValue(const QString& rawValue) {
    return moduleKinds.from(rawValue);
}

QString title(ModuleKind kind) {
    return QString::fromLatin1(moduleKinds[kind].title);
}

QString symbol(ModuleKind kind) {
    return QString::fromLatin1(moduleKinds[kind].symbol);
}

} // namespace ModuleKinds

ModulePreferences::ModulePreferences(const QStringList& order, const QStringList& hidden,
                                     const QStringList& collapsed)
    : hidden(kindSet(hidden))
    , collapsed(kindSet(collapsed)) {
    // Holds only the kinds the stored list names. The loop that fills in the rest leaves it alone,
    // because the last two steps still need to know what was absent.
    QSet<ModuleKind> seen;
    for (const QString& rawValue : order) {
        const std::optional<ModuleKind> kind = ModuleKinds::fromRawValue(rawValue);
        if (kind && !seen.contains(*kind)) {
            seen.insert(*kind);
            this->order.append(*kind);
        }
    }
    for (ModuleKind kind : ModuleKinds::allCases()) {
        if (!seen.contains(kind))
            this->order.append(kind);
    }
    // A list stored before these two modules existed never names them: they go to the head,
    // now playing first, weather right after it.
    if (!seen.contains(ModuleKind::nowPlaying)) {
        // The loop above has already appended the kind, so it is removed first to avoid a
        // duplicate. A stored order of storage, system has by now become storage, system, now
        // playing, weather, network, and ends as now playing, weather, storage, system, network.
        this->order.removeAll(ModuleKind::nowPlaying);
        this->order.prepend(ModuleKind::nowPlaying);
    }
    if (!seen.contains(ModuleKind::weather)) {
        this->order.removeAll(ModuleKind::weather);
        // Now playing is in the list by this point, so the index is valid. Where the user has
        // placed it further down, weather follows it there.
        const qsizetype nowPlaying = this->order.indexOf(ModuleKind::nowPlaying);
        this->order.insert(nowPlaying + 1, ModuleKind::weather);
    }
}

ModulePreferences ModulePreferences::stored(const QJsonValue& order, const QJsonValue& hidden,
                                            const QJsonValue& collapsed) {
    return ModulePreferences(storedList(order), storedList(hidden), storedList(collapsed));
}

QStringList ModulePreferences::storedList(const QJsonValue& value) {
    if (!value.isArray())
        return {};
    QStringList list;
    for (const QJsonValue& element : value.toArray()) {
        // One element of the wrong type discards the whole list, while an unknown string is later
        // dropped singly. An empty order then gives the default one.
        if (!element.isString())
            return {};
        list.append(element.toString());
    }
    return list;
}

QJsonArray ModulePreferences::storedOrder() const {
    QJsonArray array;
    for (ModuleKind kind : order)
        array.append(ModuleKinds::rawValue(kind));
    return array;
}

QJsonArray ModulePreferences::storedHidden() const {
    return storedSet(hidden);
}

QJsonArray ModulePreferences::storedCollapsed() const {
    return storedSet(collapsed);
}

bool ModulePreferences::isActive(ModuleKind kind) const {
    return !hidden.contains(kind) && !collapsed.contains(kind);
}

void ModulePreferences::move(const QList<qsizetype>& offsets, qsizetype destination) {
    // The destination is a position in the list before anything is taken out; order.size() means
    // the end.
    destination = std::clamp<qsizetype>(destination, 0, order.size());
    // Flags make the sequence of the offsets irrelevant and let duplicates count once; offsets out
    // of range are ignored.
    QList<bool> moving(order.size(), false);
    for (qsizetype offset : offsets) {
        if (offset >= 0 && offset < order.size())
            moving[offset] = true;
    }
    QList<ModuleKind> moved;
    QList<ModuleKind> kept;
    qsizetype insertion = destination;
    for (qsizetype index = 0; index < order.size(); ++index) {
        if (moving[index]) {
            moved.append(order[index]);
            // Each moved module from before the destination shortens the kept list in front of it
            // by one. Moving offsets 0 and 2 of now playing, weather, system, network, storage to
            // 4 gives an insertion point of 2 and the order weather, network, now playing, system,
            // storage.
            if (index < destination)
                --insertion;
        } else {
            kept.append(order[index]);
        }
    }
    // Adding the index keeps the moved modules in their previous relative order; a fixed position
    // would reverse them.
    for (qsizetype index = 0; index < moved.size(); ++index)
        kept.insert(insertion + index, moved[index]);
    order = kept;
}

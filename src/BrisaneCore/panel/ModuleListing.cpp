/*
 * Filters the user's module order down to what is shown, and decides whether nothing was chosen.
 */
#include "ModuleListing.h"

namespace ModuleListing {

QList<ModuleKind> kinds(const ModulePreferences& modules, bool hasTrack) {
    QList<ModuleKind> listed;
    for (ModuleKind kind : modules.order) {
        if (modules.hidden.contains(kind))
            continue;
        if (kind == ModuleKind::nowPlaying && !hasTrack &&
            !modules.collapsed.contains(ModuleKind::nowPlaying))
            continue;
        listed.append(kind);
    }
    return listed;
}

bool asksToChoose(PanelLayout layout, const ModulePreferences& modules,
                  const QList<ModuleKind>& kinds) {
    if (layout == PanelLayout::horizontal)
        return kinds.isEmpty();
    // This goes by the hidden set, not by `kinds`: if now playing is the only module not hidden
    // and has no track, the column is empty but does not ask.
    for (ModuleKind kind : ModuleKinds::allCases()) {
        if (!modules.hidden.contains(kind))
            return false;
    }
    return true;
}

} // namespace ModuleListing

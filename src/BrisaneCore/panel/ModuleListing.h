#pragma once

#include "ModulePreferences.h"
#include "PanelLayout.h"

// Which module sections the panel lists, and when it instead asks the user to choose some.
namespace ModuleListing {
// In the user's order, without the hidden ones; now playing only while it has a track to show
// or is collapsed (a collapsed heading stays even without a track).
QList<ModuleKind> kinds(const ModulePreferences& modules, bool hasTrack);
// The column asks only when every module is hidden; the strip whenever it lists nothing.
bool asksToChoose(PanelLayout layout, const ModulePreferences& modules,
                  const QList<ModuleKind>& kinds);
} // namespace ModuleListing

/*
 * Both lookups turn the identifier into a ModuleKind first, so text that names no module never
 * reaches the title or symbol lookup.
 */
#include "ModuleNames.h"

#include "ModulePreferences.h"

QString ModuleNames::title(const QString& kind) const {
    const std::optional<ModuleKind> module = ModuleKinds::fromRawValue(kind);
    return module ? ModuleKinds::title(*module) : QString();
}

QString ModuleNames::symbol(const QString& kind) const {
    const std::optional<ModuleKind> module = ModuleKinds::fromRawValue(kind);
    return module ? ModuleKinds::symbol(*module) : QString();
}

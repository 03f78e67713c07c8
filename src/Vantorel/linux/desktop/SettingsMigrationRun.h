#pragma once

#include "PlatformLayer.h"

#include <QString>

class DefaultsFile;

// Carries the former product's settings and weather cache over, once, before anything reads them.
namespace SettingsMigrationRun {
// `support` is the application-support folder holding both caches. Returns false with `error` set
// when a step failed; then no marker is written and the next start tries again.
bool run(DefaultsFile& defaults, const QString& oldDomain, const QString& newDomain,
         const QString& support, QString* error = nullptr);
} // namespace SettingsMigrationRun

#pragma once

#include "AppMemorySource.h"
#include "LiveStats.h"
#include "Presentation.h"
#include "StoragePresentation.h"
#include "UserDefaults.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>

// `vantorel --print-stats [--count N]`: samples exactly as the open panel does and prints one
// compact JSON object per tick on standard output, keyed by the PreparedStats field names, with
// the Storage module's readings under "storage" (network volumes listed as the stored setting
// says) and the heaviest applications under "apps". It stops after N ticks (without --count,
// when interrupted), claims no lock and writes no setting. `arguments` excludes the program path
// and starts with "--print-stats". Makes its own
// application object when there is none yet. Returns the exit status: 0, or 2 for a usage error.
int printStats(const QStringList& arguments);
// The same over the given readers and settings.
int printStats(const QStringList& arguments, ModuleSources sources, const UserDefaults& defaults);

// One tick as printed.
QJsonObject statsJson(const PreparedStats& stats);

// The Storage module's readings as printed; an absent progress is null.
QJsonObject storageJson(const StoragePresentation& storage);

// The apps-by-memory rows as printed: [{id, name, bytes}], heaviest first.
QJsonArray appsJson(const QList<AppMemoryRow>& rows);

#pragma once

#include "AppMemoryRanking.h"

#include <QList>
#include <QString>

#include <optional>

// One row of the apps-by-memory list: the ranked application and its icon.
struct AppMemoryRow {
    AppMemoryEntry entry;
    // An icon theme name or an image path; empty when the application names none (the view draws
    // a generic application icon) and for the web-pages row.
    QString icon;
    bool operator==(const AppMemoryRow&) const = default;
};

// Where the apps-by-memory list comes from. A call walks every process once and blocks while it
// does, so the model runs it as a detached utility task (QtConcurrent::run on a low-priority
// pool), never on the main thread, and one call at a time: the next sample is asked for only after
// the previous one has finished.
class AppMemorySource {
public:
    virtual ~AppMemorySource() = default;
    // The heaviest applications now, at most `limit` of them, heaviest first.
    virtual QList<AppMemoryRow> sample(int limit) = 0;
    // The machine's physical memory in bytes, which the rows' meters are shares of; none when it
    // cannot be read. Called from the same task as `sample`.
    virtual std::optional<quint64> physicalMemory() = 0;
    // Lets go of what the source keeps from one sample to the next (open files) once sampling
    // stops. Called from the same task as `sample`.
    virtual void rest() {}
};

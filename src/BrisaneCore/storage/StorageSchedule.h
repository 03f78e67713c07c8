#pragma once

#include <QFlags>
#include <functional>
#include <limits>
#include <optional>

// Which storage jobs are due at a tick of the storage loop. Times are seconds of system uptime.
// At most one space job and one backup job are in flight; the owner discards completions of jobs
// abandoned by a change of activity before calling `completedSpace` / `completedBackup`.
struct StorageSchedule {
    enum class Job : int {
        disk = 1,
        space = 2,
        timeMachine = 4,
        mounts = 8,
        names = 16,
    };
    Q_DECLARE_FLAGS(Work, Job)

    static constexpr double spaceInterval = 30;

    bool visible = false;
    bool expanded = true;
    double nextSpace = -std::numeric_limits<double>::infinity();
    double nextBackup = -std::numeric_limits<double>::infinity();
    double backupIssuedAt = -std::numeric_limits<double>::infinity();
    bool spaceBusy = false;
    bool backupBusy = false;
    bool mountsDirty = true;
    bool spaceDirty = true;
    bool namesDirty = false;

    bool active() const { return visible && expanded; }

    void set(bool visible, bool expanded);
    void mountedVolumesChanged();
    void volumeNamesChanged();
    Work due(double now);
    void completedSpace(bool retry);
    // `interval` counts from when the backup job was issued, not from its completion.
    void completedBackup(double interval);

    bool operator==(const StorageSchedule&) const = default;
};
Q_DECLARE_OPERATORS_FOR_FLAGS(StorageSchedule::Work)

// Keeps the result of an expensive device lookup, a missing one included, until invalidated.
template <class Handle> struct MountServiceCache {
    bool resolved = false;
    std::optional<Handle> handle;

    std::optional<Handle> value(const std::function<std::optional<Handle>()>& resolve) {
        if (!resolved) {
            handle = resolve();
            resolved = true;
        }
        return handle;
    }

    void invalidate(const std::function<void(const Handle&)>& release) {
        if (handle)
            release(*handle);
        handle.reset();
        resolved = false;
    }
};

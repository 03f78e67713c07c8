#pragma once

#include "Presentation.h"

#include <QFuture>

#include <optional>

// What the sampling loop asks of a reader. Every call runs on the reader's own executor and
// answers through the returned future.
class StatsSource {
public:
    virtual ~StatsSource() = default;
    virtual QFuture<void> begin(bool system, bool network) = 0;
    // None unless the reader is running.
    virtual QFuture<std::optional<PreparedStats>> prepared() = 0;
    virtual QFuture<void> stop() = 0;
};

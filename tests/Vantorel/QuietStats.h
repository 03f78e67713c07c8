#pragma once

#include "StatsSource.h"

// A statistics reader that never has a tick: with it the live sampler publishes nothing, for
// tests about the storage model or that set the cells themselves.
class QuietStats : public StatsSource {
public:
    QFuture<void> begin(bool, bool) override { return QtFuture::makeReadyFuture(); }
    QFuture<std::optional<PreparedStats>> prepared() override {
        return QtFuture::makeReadyFuture(std::optional<PreparedStats>());
    }
    QFuture<void> stop() override { return QtFuture::makeReadyFuture(); }
};

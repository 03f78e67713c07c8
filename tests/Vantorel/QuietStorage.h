#pragma once

#include "StorageSource.h"

#include <optional>
#include <utility>

// A storage reader whose every sample is the same presentation, or none: with none the storage
// model publishes nothing, for tests about other producers or that set the storage cells
// themselves.
class FixedStorage : public StorageSource {
public:
    explicit FixedStorage(std::optional<StoragePresentation> sample = std::nullopt)
        : m_sample(std::move(sample)) {}

    QFuture<void> claim(qint64) override { return QtFuture::makeReadyFuture(); }
    QFuture<void> release(qint64) override { return QtFuture::makeReadyFuture(); }
    QFuture<bool> checkMounts(bool, qint64) override { return QtFuture::makeReadyFuture(true); }
    QFuture<void> mountsChanged(qint64) override { return QtFuture::makeReadyFuture(); }
    QFuture<void> namesChanged(qint64) override { return QtFuture::makeReadyFuture(); }
    QFuture<bool> refreshSpaces(bool, qint64) override { return QtFuture::makeReadyFuture(true); }
    QFuture<double> refreshBackup(qint64) override { return QtFuture::makeReadyFuture(60.0); }
    QFuture<std::optional<StoragePresentation>> sample(qint64) override {
        return QtFuture::makeReadyFuture(m_sample);
    }

private:
    std::optional<StoragePresentation> m_sample;
};

// Never has a sample.
using QuietStorage = FixedStorage;

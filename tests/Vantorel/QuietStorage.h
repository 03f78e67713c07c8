#pragma once

#include "StorageSource.h"

// A storage reader that never has a sample: with it the storage model publishes nothing, for
// tests about other producers or that set the storage cells themselves.
class QuietStorage : public StorageSource {
public:
    QFuture<void> claim(qint64) override { return QtFuture::makeReadyFuture(); }
    QFuture<void> release(qint64) override { return QtFuture::makeReadyFuture(); }
    QFuture<bool> checkMounts(bool, qint64) override { return QtFuture::makeReadyFuture(true); }
    QFuture<void> mountsChanged(qint64) override { return QtFuture::makeReadyFuture(); }
    QFuture<void> namesChanged(qint64) override { return QtFuture::makeReadyFuture(); }
    QFuture<bool> refreshSpaces(bool, qint64) override { return QtFuture::makeReadyFuture(true); }
    QFuture<double> refreshBackup(qint64) override { return QtFuture::makeReadyFuture(60.0); }
    QFuture<std::optional<StoragePresentation>> sample(qint64) override {
        return QtFuture::makeReadyFuture(std::optional<StoragePresentation>());
    }
};

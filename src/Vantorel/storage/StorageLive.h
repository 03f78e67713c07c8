#pragma once

#include "DisplayValue.h"
#include "FramePublication.h"
#include "SamplingLoop.h"
#include "StorageSchedule.h"
#include "StorageSource.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

// The volume rows, shown to QML as a list of {id, name, capacity, used}.
class VolumeRowsValue : public DisplayValue<QList<VolumePresentation>> {
public:
    using DisplayValue::DisplayValue;
    QVariant variant() const override;
};

// The backup fraction, shown to QML as a number or, when absent, undefined.
class FractionValue : public DisplayValue<std::optional<double>> {
public:
    using DisplayValue::DisplayValue;
    QVariant variant() const override;
};

template <> struct CellOf<QList<VolumePresentation>> { using type = VolumeRowsValue; };
template <> struct CellOf<std::optional<double>> { using type = FractionValue; };

// The Storage module's model: while the panel samples and the module is enabled it runs the
// storage loop, once a second just after the whole second. The schedule says which jobs are due;
// space and backup refreshes run beside the loop, the disk sample is awaited and its presentation
// published under the storage source. Mount and rename events only mark the schedule, and the next
// tick acts on them; while a loop runs, a change of the mount table counts only when the reader
// finds that it changes the volume list or the disks. Every launch and cancel raises the
// generation, and whatever an older loop still delivers is dropped. Main thread only.
class StorageStats : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The live sampler owns the storage model")
    STORAGE_CELLS(DISPLAY_CELL_PROPERTY)

public:
    // `events` tell when volumes come, go or are renamed; none means they are never looked for
    // again.
    StorageStats(FramePublication* publication, std::unique_ptr<StorageSource> reader,
                 std::unique_ptr<VolumeEventSource> events, Clock& clock,
                 QObject* parent = nullptr);
    ~StorageStats() override;

    // Enables or disables the module and sets whether network volumes are listed; a change
    // clears the cells and restarts the loop with every job due.
    void configure(bool enabled, bool network);
    // The panel samples: run the loop when the module is enabled.
    void start();
    // The panel stops sampling; `clear` puts the empty presentation back at once.
    void stop(bool clear);
    // Stops for good and stops watching volume events.
    void shutdown();
    // Assigns every cell from `presentation`; unchanged cells notify nobody.
    void apply(const StoragePresentation& presentation);
    // What the cells show now.
    StoragePresentation displayed() const;

    STORAGE_CELLS(DISPLAY_CELL_MEMBER)

private:
    void launch();
    void cancel(bool clear);
    void mountTableChanged();
    void tick(qint64 token);
    void sampled(qint64 token, const std::optional<StoragePresentation>& presentation);

    STORAGE_CELLS(DISPLAY_CELL_READER)

    QPointer<FramePublication> m_publication;
    StorageSchedule m_schedule;
    const std::unique_ptr<StorageSource> m_reader;
    Clock& m_clock;
    bool m_network = false;
    SamplingLoop m_sampling;
    qint64 m_token = 0; // of the newest loop
    std::unique_ptr<VolumeEventSource> m_events;
};

#pragma once

#include "AppMemorySource.h"
#include "DisplayValue.h"
#include "FramePublication.h"
#include "Presentation.h"
#include "SamplingLoop.h"
#include "StatsSource.h"
#include "StorageLive.h"
#include "WeatherSources.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <vector>

// The System module's cells; each starts at the empty value's text.
class SystemStats : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The live sampler owns the System cells")
    SYSTEM_CELLS(DISPLAY_CELL_PROPERTY)

public:
    explicit SystemStats(QObject* parent = nullptr);

    // Copies the System fields; each cell notifies only when its own value changed.
    void apply(const PreparedStats& presentation);
    // Writes what the cells show into the System fields of `shown`.
    void copyShown(PreparedStats& shown) const;

    SYSTEM_CELLS(DISPLAY_CELL_MEMBER)

private:
    SYSTEM_CELLS(DISPLAY_CELL_READER)
};

// The Network module's cells.
class NetworkStats : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The live sampler owns the Network cells")
    NETWORK_CELLS(DISPLAY_CELL_PROPERTY)

public:
    explicit NetworkStats(QObject* parent = nullptr);

    void apply(const PreparedStats& presentation);
    void copyShown(PreparedStats& shown) const;

    NETWORK_CELLS(DISPLAY_CELL_MEMBER)

private:
    NETWORK_CELLS(DISPLAY_CELL_READER)
};

// Where the modules' readings come from: the platform's readers, or fakes in tests.
struct ModuleSources {
    // A new stats reader for every run of the sampling loop.
    std::function<std::unique_ptr<StatsSource>()> stats;
    // The storage reader, for the life of the storage model.
    std::unique_ptr<StorageSource> storage;
    // Mount and rename events; none means no events.
    std::unique_ptr<VolumeEventSource> volumeEvents;
    // The apps-by-memory reader, for the life of the panel model; none lists no applications.
    std::unique_ptr<AppMemorySource> appMemory = {};
    // The now-playing adapter program; one that cannot run leaves the scriptable players.
    QString nowPlayingAdapter = {};
    // The desktop entry Name of an application id; none names nothing.
    std::function<std::optional<QString>(const QString& id)> applicationNames = {};
    // The weather's location service and cache file.
    WeatherSources weather = {};
};

// The once-a-second sampling loop of the System and Network modules. It runs only between start()
// and stop(), each tick just after a whole wall-clock second; the reader samples and formats,
// and this object only publishes the result through the frame publication. Main thread only.
class LiveStats : public QObject {
    Q_OBJECT
    Q_PROPERTY(SystemStats* system READ system CONSTANT FINAL)
    Q_PROPERTY(NetworkStats* network READ network CONSTANT FINAL)
    Q_PROPERTY(StorageStats* storage READ storage CONSTANT FINAL)

public:
    using ReaderFactory = std::function<std::unique_ptr<StatsSource>()>;

    LiveStats(FramePublication* publication, ModuleSources sources, Clock& clock,
              QObject* parent = nullptr);
    ~LiveStats() override;

    SystemStats* system() { return &m_system; }
    NetworkStats* network() { return &m_network; }
    StorageStats* storage() { return &m_storage; }

    // Marks the modules visible and starts the loop; nothing when already visible.
    void start();
    // Enables or disables the two halves; a change clears the cells and restarts the loop.
    void configure(bool system, bool network);
    // Marks the modules hidden and stops the loop; `clear` puts the empty values back at once.
    void stop(bool clear);
    // Puts the empty values back into every cell.
    void resetDisplays();

    // What the cells show now, as one value.
    PreparedStats displayed() const;

private:
    // One run of the loop with its own reader and the flags it started with; its token is the
    // generation it started with.
    struct Loop {
        qint64 token = 0;
        bool system = false;
        bool network = false;
        std::unique_ptr<StatsSource> reader;
    };

    void launch();
    void cancel(bool clear);
    void tick(qint64 token);
    void ticked(qint64 token, const std::optional<PreparedStats>& prepared);
    void end(qint64 token);
    Loop* loop(qint64 token) const;

    SystemStats m_system;
    NetworkStats m_network;
    StorageStats m_storage;
    QPointer<FramePublication> m_publication;
    const ReaderFactory m_readers;
    bool m_visible = false;
    bool m_systemEnabled = true;
    bool m_networkEnabled = true;
    SamplingLoop m_sampling;
    // Every loop whose reader has not stopped yet, the running one included.
    std::vector<std::unique_ptr<Loop>> m_loops;
};

#pragma once

#include "AppMemorySource.h"
#include "Clock.h"
#include "DisplayValue.h"

#include <QObject>
#include <QThreadPool>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <memory>
#include <optional>

// What the list shows: the heaviest applications and the physical memory their meters are
// shares of.
struct AppMemoryListing {
    QList<AppMemoryRow> rows;
    std::optional<quint64> physicalMemory;
    bool operator==(const AppMemoryListing&) const = default;
};

// One row as the list shows it.
struct AppMemoryShownRow {
    QString id;
    QString name;
    QString icon;
    bool web = false;
    QString size;
    double share = 0;
    bool operator==(const AppMemoryShownRow&) const = default;

    static QList<AppMemoryShownRow> of(const AppMemoryListing& listing);
};

// The rows as QML reads them: [{id, name, icon, web, size, share}], heaviest first. `icon` is a
// theme name or an image path, `web` marks the pooled web pages.
class AppMemoryEntriesValue : public DisplayValue<QList<AppMemoryShownRow>> {
public:
    using DisplayValue::DisplayValue;
    QVariant variant() const override;
};

// The apps-by-memory list while it is shown: the first sample at once, then one 5 s after the
// previous one came back. A sample walks every process, so it runs off the main thread on a
// low-priority thread of its own, one at a time; only its result comes back. Every configure
// raises the generation, and a sample that comes back for an older one is dropped. Main thread
// only.
class AppMemoryModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The panel model owns the apps-by-memory model")
    Q_PROPERTY(DisplayCell* entries READ entriesCell CONSTANT FINAL)
    Q_PROPERTY(bool loaded READ loaded NOTIFY loadedChanged FINAL)

public:
    static constexpr int limit = 5;
    static constexpr std::chrono::milliseconds interval{5000};

    // Without a source the list is always empty.
    AppMemoryModel(std::unique_ptr<AppMemorySource> source, Clock& clock,
                   QObject* parent = nullptr);
    // Waits for a sample still running, which takes milliseconds.
    ~AppMemoryModel() override;

    // Starts sampling, or stops it and empties the list; starting while running does nothing.
    void configure(bool active);
    bool active() const { return m_active; }
    // Whether a sample has arrived since sampling started.
    bool loaded() const { return m_loaded; }
    // The last sample, sizes in bytes; empty while stopped.
    const AppMemoryListing& listing() const { return m_listing; }

    // What the view shows of the last sample. Most samples move sizes by less than the shown
    // megabyte and shares by less than a step: the view hears only of those that show.
    AppMemoryEntriesValue entries;

signals:
    void loadedChanged();

private:
    void sample(qint64 token);
    void sampled(qint64 token, const AppMemoryListing& listing);
    void setLoaded(bool loaded);
    DisplayCell* entriesCell() { return &entries; }

    const std::unique_ptr<AppMemorySource> m_source;
    Clock& m_clock;
    bool m_active = false;
    bool m_loaded = false;
    AppMemoryListing m_listing;
    qint64 m_generation = 0;
    std::unique_ptr<ClockTimer> m_sleep;
    // Last, so it is gone, with any sample still running, before the source is.
    QThreadPool m_pool;
};

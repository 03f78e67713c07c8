#pragma once

#include <QLatin1StringView>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringView>

#include <optional>

// An application that processes are charged to, as the platform reader found it. On Linux it is
// the application's desktop entry: `path` is the entry's file, which identifies the application,
// and `name` its shown name.
struct AppBundle {
    QString path;
    QString name;
    bool operator==(const AppBundle&) const = default;
};

// One process's memory as the reader found it.
struct ProcessMemory {
    // Executable path.
    QString path;
    // Bytes the process keeps in memory or swap.
    quint64 footprint = 0;
    // The application whose program `path` is.
    std::optional<AppBundle> bundle;
    // The application responsible for the process, on Linux the one whose systemd scope it runs
    // in; it wins over `bundle`, so helpers and programs an application starts are charged to it.
    std::optional<AppBundle> owner;
    // The process and its parent; 0 when unknown.
    int pid = 0;
    int parent = 0;
    bool operator==(const ProcessMemory&) const = default;
};

// One row of the apps-by-memory list.
struct AppMemoryEntry {
    // The bundle path, or `AppMemoryRanking::webPagesID` for the pooled web content.
    QString id;
    QString name;
    // Absent for the web-pages row.
    std::optional<QString> bundlePath;
    quint64 bytes = 0;
    bool operator==(const AppMemoryEntry&) const = default;
};

namespace AppMemoryRanking {

inline constexpr QLatin1StringView webPagesID{"web-pages"};
inline constexpr QLatin1StringView webPagesName{"Web pages"};

// Whether the executable is WebKitGTK's web-content process.
bool isWebContent(QStringView path);

// The processes with each one of no application charged to its nearest ancestor's application
// (owner first, then bundle) among `processes`: what an application's program starts, as a
// launcher script's program or a helper, belongs to it. An ancestor not among them ends the search.
QList<ProcessMemory> withAncestorApplications(QList<ProcessMemory> processes);

// The heaviest applications, at most `limit` of them: processes summed per application (owner
// first, then bundle), web content without an application pooled into one "Web pages" row, other
// processes left out. Heaviest first; equal sizes by name in the locale's order, with digit runs
// compared as numbers.
QList<AppMemoryEntry> top(const QList<ProcessMemory>& processes, int limit,
                          const QLocale& locale = QLocale());

// The meter of a row: its share of physical memory, at most 1, in steps of 1/512; 0 when the
// physical memory is unknown.
double share(quint64 bytes, std::optional<quint64> physicalMemory);

// "512 MB" below 1 GiB (whole mebibytes, no grouping), else "1.5 GB" (gibibytes, one fraction
// digit in the locale).
QString format(quint64 bytes, const QLocale& locale = QLocale());

} // namespace AppMemoryRanking

#pragma once

#include <QJsonObject>
#include <QString>
#include <optional>

// Carries the settings and the weather cache over once from the program's former name.
// This is the decision only; the caller reads and writes the domains and files.
struct SettingsMigration {
    static inline const QString marker = QStringLiteral("vantorelMigrationDone");
    static inline const QString oldDomain = QStringLiteral("studio.hushwell.lintrel");
    static inline const QString newDomain = QStringLiteral("studio.hushwell.vantorel");
    // Relative to the application-support folder.
    static inline const QString oldCachePath = QStringLiteral("Lintrel/weather.json");
    static inline const QString newCachePath = QStringLiteral("Vantorel/weather.json");

    struct Plan {
        // Copy the old cache to the new path before anything else; a failed copy ends the run.
        bool copyCache = false;
        // What to store as the new domain once the copy (if any) has succeeded.
        QJsonObject domain;
        bool operator==(const Plan&) const = default;
    };

    // True when the new domain records a finished migration: the marker is the Boolean true or a
    // non-zero number. A string never counts.
    static bool isDone(const QJsonObject& current);

    // None when the migration has already been done; then nothing else needs to be read.
    static std::optional<Plan> plan(const QJsonObject& current, const QJsonObject& previous,
                                    bool newCacheExists, bool oldCacheExists);
};

/*
 * Decides what to carry over without reading or writing anything: plan() asks isDone() first, then
 * settles the cache copy and the domain to store.
 */
#include "SettingsMigration.h"

#include <QJsonValue>

bool SettingsMigration::isDone(const QJsonObject& current) {
    const QJsonValue value = current.value(marker);
    if (value.isBool())
        return value.toBool();
    if (value.isDouble())
        return value.toDouble() != 0;
    return false;
}

std::optional<SettingsMigration::Plan> SettingsMigration::plan(const QJsonObject& current,
                                                               const QJsonObject& previous,
                                                               bool newCacheExists,
                                                               bool oldCacheExists) {
    if (isDone(current))
        return std::nullopt;
    // A domain that already exists under the new name is never replaced by the old one.
    Plan result{!newCacheExists && oldCacheExists, current.isEmpty() ? previous : current};
    // The marker joins the carried settings, so once this domain is stored, the next plan() stops
    // at isDone().
    result.domain.insert(marker, true);
    return result;
}

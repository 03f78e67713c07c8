/*
 * Asks SettingsMigration::plan what has to move from the old settings domain and cache to the new
 * ones, then applies the answer in a fixed order: the cache copy first, the new domain last. A
 * failed copy therefore returns before any settings are saved, and the next run plans again from
 * the same stored domain.
 */
#include "SettingsMigrationRun.h"

#include "DefaultsFile.h"
#include "PrivateFiles.h"
#include "SettingsMigration.h"

#include <QFile>
#include <QFileInfo>

namespace {
bool copyCache(const QString& from, const QString& to, QString* error) {
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("cannot read %1: %2").arg(from, source.errorString());
        return false;
    }
    // Written through a temporary file, so an interrupted copy never leaves a partial cache that
    // a later start would take for a finished one.
    return PrivateFiles::makeFolder(QFileInfo(to).path(), error) &&
           PrivateFiles::writeAtomically(to, source.readAll(), error);
}
} // namespace

bool SettingsMigrationRun::run(DefaultsFile& defaults, const QString& oldDomain,
                               const QString& newDomain, const QString& support, QString* error) {
    const QJsonObject current = defaults.persistentDomain(newDomain);
    // Checked before the cache paths are looked at, so a finished migration costs a single domain
    // read.
    if (SettingsMigration::isDone(current))
        return true;
    const QString oldCache = support + u'/' + SettingsMigration::oldCachePath;
    const QString newCache = support + u'/' + SettingsMigration::newCachePath;
    const auto plan =
        SettingsMigration::plan(current, defaults.persistentDomain(oldDomain),
                                QFileInfo::exists(newCache), QFileInfo::exists(oldCache));
    // Having no plan counts as success: nothing is written and `error` stays as the caller left
    // it.
    if (!plan)
        return true;
    if (plan->copyCache && !copyCache(oldCache, newCache, error))
        return false;
    if (!defaults.setPersistentDomain(plan->domain, newDomain)) {
        if (error)
            *error = QStringLiteral("cannot save the settings domain %1").arg(newDomain);
        return false;
    }
    return true;
}

/*
 * Keeps the settings of one domain in memory and mirrors them to a JSON file. setValue() and
 * remove() change a copy and give it to setPersistentDomain(), which writes the whole file, swaps
 * the copy in and then signals each key that differs. Other domains are not held in memory and go
 * to the disk on each call. The own file is not read again after construction, so what another
 * process writes there goes unnoticed and is replaced by the next save.
 */
#include "DefaultsFile.h"

#include "Logging.h"
#include "PrivateFiles.h"
#include "SettingsMigration.h"
#include "XdgFolders.h"

#include <QFile>
#include <QJsonDocument>

#include <utility>

namespace {
// Moves a damaged file out of the way under a name that is not taken yet, so that nothing the
// user might want back is ever overwritten.
QString moveAside(const QString& path) {
    // The names tried are x.json.corrupt, x.json.corrupt-2, x.json.corrupt-3 and so on. An empty
    // result tells the caller that the rename failed and the file is still in its place.
    for (int attempt = 1;; ++attempt) {
        const QString target = path + QStringLiteral(".corrupt") +
                               (attempt == 1 ? QString() : QStringLiteral("-%1").arg(attempt));
        if (QFile::exists(target))
            continue;
        return QFile::rename(path, target) ? target : QString();
    }
}

// A damaged file of the own domain is moved aside, so the next save starts afresh; another
// domain's file (the former product's, read when migrating) is only read, never touched.
QJsonObject load(const QString& path, bool ownDomain) {
    QFile file(path);
    // A missing file is normal on the first run and is not logged.
    if (!file.exists())
        return {};
    // What an unreadable file holds is unknown, so it is not treated as damaged and stays where it
    // is.
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(logSettings, "Could not read %s (%s); using defaults.", qUtf8Printable(path),
                  qUtf8Printable(file.errorString()));
        return {};
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    file.close();
    if (document.isObject())
        return document.object();
    // Valid JSON such as [1, 2] parses without an error, so it needs a wording of its own.
    const QString problem = error.error != QJsonParseError::NoError
                                ? error.errorString()
                                : QStringLiteral("not an object");
    if (!ownDomain) {
        qCWarning(logSettings, "%s is damaged (%s); reading it as empty.", qUtf8Printable(path),
                  qUtf8Printable(problem));
        return {};
    }
    const QString aside = moveAside(path);
    if (aside.isEmpty())
        qCWarning(logSettings, "%s is damaged (%s) and could not be moved aside; using defaults.",
                  qUtf8Printable(path), qUtf8Printable(problem));
    else
        qCWarning(logSettings, "%s is damaged (%s); moved it to %s and using defaults.",
                  qUtf8Printable(path), qUtf8Printable(problem), qUtf8Printable(aside));
    return {};
}
} // namespace

DefaultsFile& DefaultsFile::standard() {
    // Built on the first call rather than at program start, and shared by all later calls.
    static DefaultsFile defaults(SettingsMigration::newDomain, XdgFolders::configHome());
    return defaults;
}

// filePath() reads m_folder while m_values is being initialised, so the class must go on declaring
// m_folder before m_values. Loading can already rename a damaged file.
DefaultsFile::DefaultsFile(const QString& domain, const QString& folder, QObject* parent)
    : UserDefaults(parent)
    , m_domain(domain)
    , m_folder(folder)
    , m_values(load(filePath(domain), true)) {}

QString DefaultsFile::filePath(const QString& domain) const {
    return m_folder + u'/' + domain + QStringLiteral(".json");
}

bool DefaultsFile::setValue(const QString& key, const QJsonValue& value) {
    // JSON cannot hold an undefined value, so assigning one removes the key; null is a value and
    // is stored.
    if (value.isUndefined())
        return remove(key);
    QJsonObject values = m_values;
    values.insert(key, value);
    return setPersistentDomain(values, m_domain);
}

bool DefaultsFile::remove(const QString& key) {
    QJsonObject values = m_values;
    // Removing a key that is absent still writes the file but signals nothing.
    values.remove(key);
    return setPersistentDomain(values, m_domain);
}

QJsonObject DefaultsFile::persistentDomain(const QString& domain) const {
    return domain == m_domain ? m_values : load(filePath(domain), false);
}

bool DefaultsFile::setPersistentDomain(const QJsonObject& values, const QString& domain) {
    const bool stored = store(domain, values);
    // Memory follows the file even if writing failed. The signals come after the write, so a
    // listener never runs ahead of the attempt to save.
    if (domain == m_domain)
        replace(values);
    return stored;
}

bool DefaultsFile::store(const QString& domain, const QJsonObject& values) const {
    QString error;
    if (PrivateFiles::makeFolder(m_folder, &error) &&
        PrivateFiles::writeAtomically(
            filePath(domain), QJsonDocument(values).toJson(QJsonDocument::Indented), &error))
        return true;
    qCWarning(logSettings, "Could not save the settings: %s", qUtf8Printable(error));
    return false;
}

void DefaultsFile::replace(const QJsonObject& values) {
    // All values are switched before the first signal, so a slot that reads another key does not
    // meet a mix of old and new.
    const QJsonObject before = std::exchange(m_values, values);
    // Both key lists are needed, as a removed key is only in the old one and an added key only in
    // the new one. A missing key reads as undefined and so differs from any stored value: going
    // from {a:1, b:2} to {b:2, c:3} signals a and c, in that order.
    QStringList keys = before.keys() + values.keys();
    keys.removeDuplicates();
    keys.sort();
    for (const QString& key : std::as_const(keys))
        if (before.value(key) != values.value(key))
            emit changed(key);
}

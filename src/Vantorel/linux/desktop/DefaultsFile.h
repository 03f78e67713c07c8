#pragma once

#include "PlatformLayer.h"

#include "UserDefaults.h"

#include <QJsonObject>

// The user-defaults store: one JSON object per domain in <folder>/<domain>.json. The own domain is
// read once on construction; every assignment rewrites its file at once (there is no save step).
// A file of the own domain that is not a JSON object is moved aside to <domain>.json.corrupt and
// reads as empty; other domains' files are only ever read.
class DefaultsFile : public UserDefaults {
    Q_OBJECT
public:
    // The program's own domain in the user's configuration folder, created on first use.
    static DefaultsFile& standard();

    DefaultsFile(const QString& domain, const QString& folder, QObject* parent = nullptr);

    QString domain() const { return m_domain; }
    QString folder() const { return m_folder; }
    QString filePath(const QString& domain) const;

    // Undefined when the key is absent.
    QJsonValue value(const QString& key) const override { return m_values.value(key); }
    // Both return false (and log) when the file could not be written; the value still holds for
    // this run, so the next successful write stores it too.
    bool setValue(const QString& key, const QJsonValue& value) override;
    bool remove(const QString& key) override;

    // Whole-domain access for any domain in the same folder; empty when absent or damaged.
    QJsonObject persistentDomain(const QString& domain) const;
    bool setPersistentDomain(const QJsonObject& values, const QString& domain);

private:
    bool store(const QString& domain, const QJsonObject& values) const;
    void replace(const QJsonObject& values);

    QString m_domain;
    QString m_folder;
    QJsonObject m_values;
};

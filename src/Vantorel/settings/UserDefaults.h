#pragma once

#include <QJsonValue>
#include <QObject>
#include <QString>

// The program's settings: typed values under string keys, stored as soon as they are assigned
// (there is no save step). Main thread only.
class UserDefaults : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Undefined when the key is absent.
    virtual QJsonValue value(const QString& key) const = 0;
    bool contains(const QString& key) const { return !value(key).isUndefined(); }
    // Both return false (and log) when the value could not be stored; it still holds for this
    // run, so the next successful write stores it too.
    virtual bool setValue(const QString& key, const QJsonValue& value) = 0;
    virtual bool remove(const QString& key) = 0;

signals:
    // A key changed value (removal included).
    void changed(const QString& key);
};

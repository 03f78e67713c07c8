#pragma once

#include "WeatherLocation.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>

// The location service as the weather model asks it: permission, then one fix at a time. Its
// signals may come from any thread; the model takes them on the main thread.
class LocationSource : public QObject {
    Q_OBJECT
public:
    struct Fix {
        double latitude = 0;
        double longitude = 0;
        double accuracy = -1; // metres; negative when the fix is invalid
        QDateTime time;
        QString placeName; // the place's own name when the user chose it; else empty
    };

    using QObject::QObject;

    virtual LocationAuthorization authorization() const = 0;
    // Asks the user once; the answer comes as authorizationChanged().
    virtual void requestAuthorization() = 0;
    // Asks for one fix, answered by located() or failed().
    virtual void requestLocation() = 0;
    virtual void stopUpdates() = 0;

signals:
    void authorizationChanged();
    void located(const QList<LocationSource::Fix>& fixes);
    void failed();
};

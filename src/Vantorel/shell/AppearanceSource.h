#pragma once

#include <QObject>

// What the desktop says about the look: dark or light, contrast and motion.
struct AppearanceSettings {
    bool dark = false;
    bool increasedContrast = false;
    bool reduceMotion = false;
    bool operator==(const AppearanceSettings&) const = default;
};

// Where the appearance settings come from; `changed` fires when they did.
class AppearanceSource : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual AppearanceSettings settings() const = 0;

signals:
    void changed();
};

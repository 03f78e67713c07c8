#pragma once

#include "PlatformLayer.h"

#include "AppearanceSource.h"

#include <QDBusConnection>
#include <QDBusVariant>

// The desktop portal's Settings interface, kept current with its SettingChanged signal. Without
// a portal the application palette's lightness decides dark, with standard contrast and motion.
class PortalAppearanceSource : public AppearanceSource {
    Q_OBJECT
public:
    explicit PortalAppearanceSource(const QDBusConnection& bus, QObject* parent = nullptr);

    AppearanceSettings settings() const override;
    bool portalAvailable() const { return m_portal; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void settingChanged(const QString& nameSpace, const QString& key, const QDBusVariant& value);

private:
    void apply(const QString& nameSpace, const QString& key, const QVariant& value);
    void update(const AppearanceSettings& settings);
    static bool paletteIsDark();

    QDBusConnection m_bus;
    bool m_portal = false;
    // Each setting has two portal sources; either one turns it on.
    bool m_darkScheme = false;
    bool m_contrast = false;
    bool m_highContrast = false;
    bool m_reducedMotion = false;
    bool m_animationsOff = false;
    AppearanceSettings m_settings;
};

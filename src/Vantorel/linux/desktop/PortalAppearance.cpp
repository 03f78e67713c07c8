#include "PortalAppearance.h"

#include "Logging.h"

#include <QDBusMessage>
#include <QDBusReply>
#include <QEvent>
#include <QGuiApplication>
#include <QPalette>

namespace {

const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString settingsInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString appearanceNamespace = QStringLiteral("org.freedesktop.appearance");
const QString a11yNamespace = QStringLiteral("org.gnome.desktop.a11y.interface");
const QString interfaceNamespace = QStringLiteral("org.gnome.desktop.interface");

// Older portals wrap the value of Read in a second variant; take off as many as there are.
QVariant unwrap(QVariant value) {
    while (value.metaType() == QMetaType::fromType<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    return value;
}

// Errors that mean nobody answers for the portal, as opposed to a setting it does not know.
bool portalMissing(const QDBusMessage& reply) {
    static const QStringList missing = {
        QStringLiteral("org.freedesktop.DBus.Error.ServiceUnknown"),
        QStringLiteral("org.freedesktop.DBus.Error.NoReply"),
        QStringLiteral("org.freedesktop.DBus.Error.Disconnected"),
        QStringLiteral("org.freedesktop.DBus.Error.UnknownObject"),
        QStringLiteral("org.freedesktop.DBus.Error.UnknownInterface"),
        QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod"),
        QStringLiteral("org.freedesktop.DBus.Error.TimedOut"),
        QStringLiteral("org.freedesktop.DBus.Error.NameHasNoOwner"),
    };
    return missing.contains(reply.errorName());
}

} // namespace

PortalAppearanceSource::PortalAppearanceSource(const QDBusConnection& bus, QObject* parent)
    : AppearanceSource(parent)
    , m_bus(bus) {
    const QList<std::pair<QString, QString>> keys = {
        {appearanceNamespace, QStringLiteral("color-scheme")},
        {appearanceNamespace, QStringLiteral("contrast")},
        {a11yNamespace, QStringLiteral("high-contrast")},
        {appearanceNamespace, QStringLiteral("reduced-motion")},
        {interfaceNamespace, QStringLiteral("enable-animations")},
    };
    if (m_bus.isConnected()) {
        m_portal = true;
        for (const auto& [nameSpace, key] : keys) {
            QDBusMessage call = QDBusMessage::createMethodCall(
                portalService, portalPath, settingsInterface, QStringLiteral("Read"));
            call << nameSpace << key;
            const QDBusMessage reply = m_bus.call(call, QDBus::Block, 1000);
            if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()) {
                apply(nameSpace, key, unwrap(reply.arguments().constFirst()));
            } else if (portalMissing(reply)) {
                m_portal = false;
                break;
            }
        }
    }
    if (m_portal) {
        m_bus.connect(portalService, portalPath, settingsInterface,
                      QStringLiteral("SettingChanged"), this,
                      SLOT(settingChanged(QString, QString, QDBusVariant)));
    } else {
        qCInfo(logSettings) << "No desktop portal; the window palette decides the appearance";
        if (qGuiApp)
            qGuiApp->installEventFilter(this);
    }
    update({m_portal ? m_darkScheme : paletteIsDark(), m_contrast || m_highContrast,
            m_reducedMotion || m_animationsOff});
}

AppearanceSettings PortalAppearanceSource::settings() const {
    return m_settings;
}

bool PortalAppearanceSource::eventFilter(QObject* watched, QEvent* event) {
    if (watched == qGuiApp && event->type() == QEvent::ApplicationPaletteChange)
        update({paletteIsDark(), false, false});
    return AppearanceSource::eventFilter(watched, event);
}

void PortalAppearanceSource::settingChanged(const QString& nameSpace, const QString& key,
                                            const QDBusVariant& value) {
    apply(nameSpace, key, unwrap(value.variant()));
    update({m_darkScheme, m_contrast || m_highContrast, m_reducedMotion || m_animationsOff});
}

void PortalAppearanceSource::apply(const QString& nameSpace, const QString& key,
                                   const QVariant& value) {
    if (nameSpace == appearanceNamespace && key == QLatin1String("color-scheme"))
        m_darkScheme = value.toUInt() == 1;
    else if (nameSpace == appearanceNamespace && key == QLatin1String("contrast"))
        m_contrast = value.toUInt() == 1;
    else if (nameSpace == a11yNamespace && key == QLatin1String("high-contrast"))
        m_highContrast = value.toBool();
    else if (nameSpace == appearanceNamespace && key == QLatin1String("reduced-motion"))
        m_reducedMotion = value.toUInt() == 1;
    else if (nameSpace == interfaceNamespace && key == QLatin1String("enable-animations"))
        m_animationsOff = value.metaType() == QMetaType::fromType<bool>() && !value.toBool();
}

void PortalAppearanceSource::update(const AppearanceSettings& settings) {
    if (settings == m_settings)
        return;
    m_settings = settings;
    emit changed();
}

bool PortalAppearanceSource::paletteIsDark() {
    if (!qGuiApp)
        return false;
    return QGuiApplication::palette().color(QPalette::Window).lightness() < 128;
}

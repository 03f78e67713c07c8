/*
 * Translates Qt's screens into panel displays and turns screen changes into a bare changed()
 * signal. The signal carries no details, so a listener calls displays() again, which builds the
 * list anew from Qt. A QGuiApplication must exist first.
 */
#include "ScreenDisplays.h"

#include <QGuiApplication>
#include <QScreen>

ScreenDisplays::ScreenDisplays(QObject* parent)
    : DisplaySource(parent) {
    for (QScreen* screen : QGuiApplication::screens())
        watch(screen);
    // A new screen has no connections yet, so it is watched before the change is announced.
    connect(qGuiApp, &QGuiApplication::screenAdded, this, [this](QScreen* screen) {
        watch(screen);
        emit changed();
    });
    connect(qGuiApp, &QGuiApplication::screenRemoved, this, &DisplaySource::changed);
    connect(qGuiApp, &QGuiApplication::primaryScreenChanged, this, &DisplaySource::changed);
}

void ScreenDisplays::watch(QScreen* screen) {
    connect(screen, &QScreen::geometryChanged, this, &DisplaySource::changed);
    connect(screen, &QScreen::availableGeometryChanged, this, &DisplaySource::changed);
}

QList<PanelDisplay> ScreenDisplays::displays() const {
    QList<PanelDisplay> all;
    QScreen* primary = QGuiApplication::primaryScreen();
    // The primary screen goes first whatever its place in Qt's list, and the loop below skips it.
    if (primary)
        all.append(display(*primary));
    for (QScreen* screen : QGuiApplication::screens()) {
        if (screen != primary)
            all.append(display(*screen));
    }
    return all;
}

PanelDisplay ScreenDisplays::display(const QScreen& screen) {
    // With a serial number the key reads like "Maker/Model/42", without one like "display-HDMI-1".
    const QString key =
        screen.serialNumber().isEmpty()
            ? QStringLiteral("display-") + screen.name()
            : QStringList{screen.manufacturer(), screen.model(), screen.serialNumber()}.join(u'/');
    return PanelDisplay{key, screen.model().isEmpty() ? screen.name() : screen.model(),
                        screen.geometry(), screen.availableGeometry()};
}

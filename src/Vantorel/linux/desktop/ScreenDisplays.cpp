#include "ScreenDisplays.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>

ScreenDisplays::ScreenDisplays(std::unique_ptr<MonitorFrames> monitors, QObject* parent)
    : DisplaySource(parent)
    , m_monitors(std::move(monitors)) {
    for (QScreen* screen : QGuiApplication::screens())
        watch(screen);
    connect(qGuiApp, &QGuiApplication::screenAdded, this, [this](QScreen* screen) {
        watch(screen);
        emit changed();
    });
    connect(qGuiApp, &QGuiApplication::screenRemoved, this, &DisplaySource::changed);
    connect(qGuiApp, &QGuiApplication::primaryScreenChanged, this, &DisplaySource::changed);
    if (m_monitors)
        connect(m_monitors.get(), &MonitorFrames::changed, this, &DisplaySource::changed);
}

void ScreenDisplays::watch(QScreen* screen) {
    connect(screen, &QScreen::geometryChanged, this, &DisplaySource::changed);
    connect(screen, &QScreen::availableGeometryChanged, this, &DisplaySource::changed);
}

QList<PanelDisplay> ScreenDisplays::displays() const {
    QList<PanelDisplay> all;
    QScreen* primary = QGuiApplication::primaryScreen();
    if (primary)
        all.append(withMonitorFrame(*primary));
    for (QScreen* screen : QGuiApplication::screens()) {
        if (screen != primary)
            all.append(withMonitorFrame(*screen));
    }
    return all;
}

PanelDisplay ScreenDisplays::withMonitorFrame(const QScreen& screen) const {
    PanelDisplay shown = display(screen);
    if (!m_monitors)
        return shown;
    const QHash<QString, QRect>& monitors = m_monitors->frames();
    const auto monitor = monitors.constFind(screen.name());
    if (monitor == monitors.constEnd())
        return shown;
    // Qt keeps a screen's origin in device pixels and scales its size.
    const double ratio = screen.devicePixelRatio();
    const QRect frame(monitor->topLeft(), QSize(int(std::lround(monitor->width() / ratio)),
                                                int(std::lround(monitor->height() / ratio))));
    if (frame == shown.frame)
        return shown;
    const QMargins covered(shown.visibleFrame.left() - shown.frame.left(),
                           shown.visibleFrame.top() - shown.frame.top(),
                           shown.frame.right() - shown.visibleFrame.right(),
                           shown.frame.bottom() - shown.visibleFrame.bottom());
    shown.frame = frame;
    shown.visibleFrame = frame.marginsRemoved(covered);
    return shown;
}

PanelDisplay ScreenDisplays::display(const QScreen& screen) {
    const QString key =
        screen.serialNumber().isEmpty()
            ? QStringLiteral("display-") + screen.name()
            : QStringList{screen.manufacturer(), screen.model(), screen.serialNumber()}.join(u'/');
    return PanelDisplay{key, screen.model().isEmpty() ? screen.name() : screen.model(),
                        screen.geometry(), screen.availableGeometry()};
}

/*
 * Gives QML the colours and label weight for the current appearance settings. A replaceable source
 * supplies the settings; its change signal leads to refresh, which stores them and announces the
 * change, and the getters work out their values from dark() on each call.
 */
#include "Appearance.h"

#include <QFont>
#include <QJSEngine>
#include <QQmlEngine>

Appearance& Appearance::instance() {
    // Never deleted, so references to it hold until the process ends.
    static Appearance* appearance = new Appearance;
    return *appearance;
}

Appearance* Appearance::create(QQmlEngine*, QJSEngine*) {
    Appearance* appearance = &instance();
    // Without this the QML engine could take the shared object over and delete it along with
    // itself.
    QJSEngine::setObjectOwnership(appearance, QJSEngine::CppOwnership);
    return appearance;
}

Appearance::Appearance() {
    setSource(std::make_unique<FixedAppearanceSource>(AppearanceSettings{}));
}

QColor Appearance::color(const SRGBColor& color) {
    return QColor::fromRgbF(float(color.red), float(color.green), float(color.blue),
                            float(color.opacity));
}

void Appearance::setSource(std::unique_ptr<AppearanceSource> source) {
    // Assigning destroys the previous source and with it its connection, so only the new one can
    // trigger refresh.
    m_source = std::move(source);
    connect(m_source.get(), &AppearanceSource::changed, this, &Appearance::refresh);
    refresh();
}

void Appearance::refresh() {
    const AppearanceSettings settings = m_source->settings();
    // Equal settings stop here, which spares the bindings a needless re-evaluation.
    if (settings == m_settings)
        return;
    m_settings = settings;
    emit changed();
}

QColor Appearance::accent() const {
    return color(StatsPalette::accent.color(dark()));
}

QColor Appearance::sage() const {
    return color(StatsPalette::sage.color(dark()));
}

QColor Appearance::amber() const {
    return color(StatsPalette::amber.color(dark()));
}

QColor Appearance::terracotta() const {
    return color(StatsPalette::terracotta.color(dark()));
}

QColor Appearance::weatherRain() const {
    return color(StatsPalette::weatherRain.color(dark()));
}

QColor Appearance::text() const {
    return dark() ? QColor(0xF2, 0xF0, 0xED) : QColor(0x1E, 0x1C, 0x1A);
}

QColor Appearance::secondaryText() const {
    QColor secondary = text();
    secondary.setAlphaF(0.55f);
    return secondary;
}

QColor Appearance::window() const {
    return dark() ? QColor(0x2A, 0x28, 0x26) : QColor(0xEE, 0xEC, 0xE9);
}

int Appearance::labelWeight() const {
    return dark() ? QFont::Medium : QFont::Normal;
}

/*
 * Turns the settings of an appearance source into the colours, label weight and digit font that
 * the views bind to. The source's change signal leads to a refresh, which caches the settings and
 * emits one signal for all the properties that depend on them. The colour getters compute from
 * that cache on each call, so no derived value can go stale. The digit font is found once and does
 * not follow the appearance.
 */
#include "Appearance.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QJSEngine>
#include <QQmlEngine>

#include <algorithm>

// Never deleted, so an engine or view torn down late still finds it.
Appearance& Appearance::instance() {
    static Appearance* appearance = new Appearance;
    return *appearance;
}

Appearance* Appearance::create(QQmlEngine*, QJSEngine*) {
    Appearance* appearance = &instance();
    // An engine otherwise owns what a singleton's factory returns, and would delete the object the
    // other engines share.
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

// The assignment destroys the old source and its connection with it. In the constructor's call the
// settings equal the defaults, so the refresh emits nothing.
void Appearance::setSource(std::unique_ptr<AppearanceSource> source) {
    m_source = std::move(source);
    connect(m_source.get(), &AppearanceSource::changed, this, &Appearance::refresh);
    refresh();
}

void Appearance::refresh() {
    const AppearanceSettings settings = m_source->settings();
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

QString Appearance::digitFamily() const {
    // Looked up on the first call, which needs the GUI application to exist. The fixed font is the
    // last resort, as its characters share one width.
    static const QString family = [] {
        const QString interface = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
        return tabularFamily({interface, QStringLiteral("DejaVu Sans"), QStringLiteral("Noto Sans"),
                              QStringLiteral("Liberation Sans")})
            .value_or(QFontDatabase::systemFont(QFontDatabase::FixedFont).family());
    }();
    return family;
}

std::optional<QString> Appearance::tabularFamily(const QStringList& families) {
    for (const QString& family : families) {
        QFont font(family);
        font.setPixelSize(12);
        // Qt quietly substitutes another font for a missing family; the name it really uses then
        // differs.
        if (QFontInfo(font).family().compare(family, Qt::CaseInsensitive) != 0)
            continue;
        const QFontMetricsF metrics(font);
        const QString digits = QStringLiteral("0123456789");
        // One digit of another width rules the family out: a 1 that advances 6 beside a 0 that
        // advances 7 is enough.
        if (std::all_of(digits.begin(), digits.end(), [&](QChar digit) {
                return metrics.horizontalAdvance(digit) == metrics.horizontalAdvance(u'0');
            }))
            return family;
    }
    return std::nullopt;
}

int Appearance::labelWeight() const {
    return dark() ? QFont::Medium : QFont::Normal;
}

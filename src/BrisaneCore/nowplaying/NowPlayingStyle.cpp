#include "NowPlayingStyle.h"

#include <array>

namespace {

struct StyleEntry {
    NowPlayingStyle style;
    const char* rawValue;
    const char* title;
};

constexpr std::array<StyleEntry, 4> styles{{
    {NowPlayingStyle::compact, "compact", "Compact"},
    {NowPlayingStyle::artworkFirst, "artworkFirst", "Artwork first"},
    {NowPlayingStyle::oneLine, "oneLine", "One line"},
    {NowPlayingStyle::turntable, "turntable", "Turntable"},
}};

static_assert(
    [] {
        for (std::size_t index = 0; index < styles.size(); ++index) {
            if (static_cast<std::size_t>(styles[index].style) != index)
                return false;
        }
        return true;
    }(),
    "styles are indexed by their case");

const StyleEntry& entry(NowPlayingStyle style) {
    return styles[static_cast<std::size_t>(style)];
}

} // namespace

namespace NowPlayingStyles {

const QList<NowPlayingStyle>& allCases() {
    static const QList<NowPlayingStyle> cases = [] {
        QList<NowPlayingStyle> list;
        for (const StyleEntry& style : styles)
            list.append(style.style);
        return list;
    }();
    return cases;
}

QString rawValue(NowPlayingStyle style) {
    return QString::fromLatin1(entry(style).rawValue);
}

QString id(NowPlayingStyle style) {
    return rawValue(style);
}

std::optional<NowPlayingStyle> fromRawValue(const QString& rawValue) {
    for (const StyleEntry& style : styles) {
        if (rawValue == QLatin1String(style.rawValue))
            return style.style;
    }
    return std::nullopt;
}

QString title(NowPlayingStyle style) {
    return QString::fromLatin1(entry(style).title);
}

NowPlayingStyle saved(const std::optional<QString>& rawValue) {
    if (!rawValue)
        return NowPlayingStyle::compact;
    return fromRawValue(*rawValue).value_or(NowPlayingStyle::compact);
}

} // namespace NowPlayingStyles

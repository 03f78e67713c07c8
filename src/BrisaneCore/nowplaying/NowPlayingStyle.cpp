/*
 * Turns now-playing styles into their stored text and Settings titles and back, all through one
 * constant table, so a new style needs a row here besides its enumerator.
 */
#include "NowPlayingStyle.h"

#include "RawValues.h"

namespace {

// The quoted ids are what save() writes; renaming one makes a setting stored under the old id read
// back as compact.
constexpr auto nowPlayingStyles = rawValues<TitledRawValue<NowPlayingStyle>>({
    {NowPlayingStyle::compact, "compact", "Compact"},
    {NowPlayingStyle::artworkFirst, "artworkFirst", "Artwork first"},
    {NowPlayingStyle::oneLine, "oneLine", "One line"},
    {NowPlayingStyle::turntable, "turntable", "Turntable"},
});

} // namespace

namespace NowPlayingStyles {

const QList<NowPlayingStyle>& allCases() {
    static const QList<NowPlayingStyle> cases = nowPlayingStyles.cases();
    return cases;
}

QString rawValue(NowPlayingStyle style) {
    return nowPlayingStyles.id(style);
}

QString id(NowPlayingStyle style) {
    return rawValue(style);
}

std::optional<NowPlayingStyle> fromRawValue(const QString& rawValue) {
    return nowPlayingStyles.from(rawValue);
}

QString title(NowPlayingStyle style) {
    return QString::fromLatin1(nowPlayingStyles[style].title);
}

NowPlayingStyle saved(const std::optional<QString>& rawValue) {
    if (!rawValue)
        return NowPlayingStyle::compact;
    return fromRawValue(*rawValue).value_or(NowPlayingStyle::compact);
}

} // namespace NowPlayingStyles

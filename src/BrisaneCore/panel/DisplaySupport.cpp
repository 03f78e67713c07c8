/*
 * Holds the colour palettes in one constant table, answers for them by id, title and colours, and
 * also names the status-item image. A stored id passes through saved() to a BarColorSet, which
 * hex() and colors() then turn into three colours for the light or dark appearance.
 */
#include "DisplaySupport.h"

#include "RawValues.h"

namespace {

struct PaletteEntry {
    BarColorSet value;
    // Doubles as the stored setting, so a changed id makes settings saved under the old one read
    // as brown sand.
    const char* id;
    const char* title;
    std::array<quint32, 3> light;
    std::array<quint32, 3> dark;
};

constexpr auto palettes = rawValues<PaletteEntry>({
    {BarColorSet::brownSand,
     "brownSand",
     "Brown & Sand",
     {0x8A6A55, 0xB18E66, 0xB9694B},
     {0xC4A48D, 0xCDAE8C, 0xD48A6C}},
    {BarColorSet::sageGrey,
     "sageGrey",
     "Sage & Grey",
     {0x71896B, 0x8A9285, 0x6F7D73},
     {0x8FA48A, 0xC9CCC7, 0xA1B0A5}},
    {BarColorSet::wineGold,
     "wineGold",
     "Wine & Gold",
     {0x8E4A55, 0xAD8C49, 0xA9737A},
     {0xC9909B, 0xD9C08A, 0xD4ABB0}},
    {BarColorSet::navyCream,
     "navyCream",
     "Navy & Cream",
     {0x4A5A78, 0xB39B70, 0x7585A0},
     {0xA2AEC8, 0xEADFC8, 0xAAB7CF}},
    {BarColorSet::mochaTaupe,
     "mochaTaupe",
     "Mocha & Taupe",
     {0x7A5C4C, 0xA58D78, 0xA07F6A},
     {0xBFA08B, 0xBFAE9E, 0xC1A18A}},
    {BarColorSet::alpenglowSlate,
     "alpenglowSlate",
     "Alpenglow & Slate",
     {0xBA6C61, 0x7F95A0, 0x7A5468},
     {0xD98A7E, 0xA2B8C3, 0xB38AA3}},
    {BarColorSet::lavenderOat,
     "lavenderOat",
     "Lavender & Oat",
     {0x87779F, 0xB4A180, 0xA291BC},
     {0xBBAED1, 0xE5DAC6, 0xC2B6D6}},
});

} // namespace

namespace BarColorSets {

const QList<BarColorSet>& allCases() {
    // Built on the first call and kept for the rest of the program, so the returned reference
    // stays valid.
    static const QList<BarColorSet> cases = palettes.cases();
    return cases;
}

QString rawValue(BarColorSet set) {
    return palettes.id(set);
}

std::optional<BarColorSet> fromRawValue(const QString& rawValue) {
    return palettes.from(rawValue);
}

QString title(BarColorSet set) {
    // fromLatin1() takes each byte as one character, so a title with a multi-byte UTF-8 character
    // would come out garbled.
    return QString::fromLatin1(palettes[set].title);
}

BarColorSet saved(const std::optional<QString>& rawValue) {
    return rawValue ? fromRawValue(*rawValue).value_or(BarColorSet::brownSand)
                    : BarColorSet::brownSand;
}

std::array<quint32, 3> hex(BarColorSet set, bool dark) {
    // For wineGold the first value is 0xC9909B in the dark appearance and 0x8E4A55 in the light
    // one.
    return dark ? palettes[set].dark : palettes[set].light;
}

std::array<SRGBColor, 3> colors(BarColorSet set, bool dark) {
    const std::array<quint32, 3> values = hex(set, dark);
    return {SRGBColor::hex(values[0]), SRGBColor::hex(values[1]), SRGBColor::hex(values[2])};
}

} // namespace BarColorSets

namespace MenuBarState {

QString asset(bool visible, [[maybe_unused]] bool pinned) {
    return visible ? QStringLiteral("VantorelMenuBar-open")
                   : QStringLiteral("VantorelMenuBar-closed");
}

} // namespace MenuBarState

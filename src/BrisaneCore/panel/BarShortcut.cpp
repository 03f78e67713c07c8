/*
 * Checks, restores and spells out the global shortcut. make() holds the rules for a valid
 * combination, and both recorded() and saved() go through it: recorded() also asks PanelGeometry
 * and hands back none on refusal, while saved() replaces what it cannot use with standard().
 * display() and desktopDisplay() walk the modifiers in the same order and look the key up in one
 * table, falling back to the keyboard layout's text.
 */
#include "BarShortcut.h"

#include "PanelGeometry.h"

#include <QStringList>

#include <cmath>
#include <limits>

namespace {

constexpr quint32 escape = 53;
constexpr quint32 lastModifierKey = 63;
constexpr quint32 keyNumberLimit = 128;
constexpr quint32 modifierMask =
    BarShortcut::command | BarShortcut::shift | BarShortcut::option | BarShortcut::control;

// A stored integer, as a double so that values beyond 32 bits can still be recognised as such.
// A missing entry, a Boolean, a string or a fraction is no integer and reads as 0.
double storedInteger(const QJsonValue& value) {
    if (!value.isDouble())
        return 0;
    const double number = value.toDouble();
    // trunc() leaves whole numbers unchanged, so 12 passes while 12.5 reads as 0.
    return std::isfinite(number) && number == std::trunc(number) ? number : 0;
}

// Must hold before a cast to quint32, because converting a double outside that type's range is
// undefined behaviour in C++. Negative numbers fail it as well.
bool fitsIn32Bits(double number) {
    return number >= 0 && number <= std::numeric_limits<quint32>::max();
}

// The key part of the shortcut for keys whose layout text is not what the user reads on the key.
struct NamedKey {
    quint32 keyNumber;
    const char* glyph; // null: the layout's text
    const char* desktopName;
};

// A null glyph affects only display(); desktopName must be set in every row, since
// desktopDisplay() reads it without a check. Key numbers must be unique because namedKey() returns
// the first match.
constexpr NamedKey namedKeys[] = {
    {36, "↩", "Return"},          {48, "⇥", "Tab"},          {49, "Space", "Space"},
    {51, "⌫", "Backspace"},       {117, "⌦", "Delete"},      {123, "←", "Left"},
    {124, "→", "Right"},          {125, "↓", "Down"},        {126, "↑", "Up"},
    {76, nullptr, "Enter"},       {114, nullptr, "Insert"},  {115, nullptr, "Home"},
    {119, nullptr, "End"},        {116, nullptr, "Page Up"}, {121, nullptr, "Page Down"},
    {71, nullptr, "Num Lock"},    {105, nullptr, "Print"},   {107, nullptr, "Scroll Lock"},
    {113, nullptr, "Pause"},      {110, nullptr, "Menu"},    {72, nullptr, "Volume Up"},
    {73, nullptr, "Volume Down"}, {74, nullptr, "Mute"},     {122, nullptr, "F1"},
    {120, nullptr, "F2"},         {99, nullptr, "F3"},       {118, nullptr, "F4"},
    {96, nullptr, "F5"},          {97, nullptr, "F6"},       {98, nullptr, "F7"},
    {100, nullptr, "F8"},         {101, nullptr, "F9"},      {109, nullptr, "F10"},
    {103, nullptr, "F11"},        {111, nullptr, "F12"},     {106, nullptr, "F16"},
    {64, nullptr, "F17"},         {79, nullptr, "F18"},      {80, nullptr, "F19"},
    {90, nullptr, "F20"},
};

const NamedKey* namedKey(quint32 keyNumber) {
    for (const NamedKey& key : namedKeys) {
        if (key.keyNumber == keyNumber)
            return &key;
    }
    return nullptr;
}

QString layoutKeyPart(quint32 keyCode, const std::optional<QString>& keyName) {
    if (keyName)
        return keyName->toUpper();
    return QStringLiteral("Key %1").arg(keyCode);
}

} // namespace

std::optional<BarShortcut> BarShortcut::make(quint32 keyCode, quint32 modifiers) {
    // Key numbers from 53 to 63 are refused along with anything from 128 up; 52 and 64 pass.
    if (keyCode >= keyNumberLimit || (keyCode >= escape && keyCode <= lastModifierKey))
        return std::nullopt;
    if ((modifiers & (command | option | control)) == 0)
        return std::nullopt;
    BarShortcut shortcut;
    shortcut.keyCode = keyCode;
    // Masking out stray bits makes two shortcuts with the same keys compare equal: 0x1801 is kept
    // as 0x1800.
    shortcut.modifiers = modifiers & modifierMask;
    return shortcut;
}

std::optional<BarShortcut> BarShortcut::recorded(quint32 keyCode, quint32 modifiers) {
    const std::optional<BarShortcut> shortcut = make(keyCode, modifiers);
    if (!shortcut || !PanelGeometry::allowed(*shortcut))
        return std::nullopt;
    return shortcut;
}

QString BarShortcut::refusalMessage() {
    return QStringLiteral("Use a modifier shortcut other than Brisane’s Alt+Space.");
}

BarShortcut BarShortcut::saved(const QJsonValue& keyCode, const QJsonValue& modifiers) {
    const double code = storedInteger(keyCode);
    const double mask = storedInteger(modifiers);
    if (!fitsIn32Bits(code) || !fitsIn32Bits(mask))
        return standard();
    // A missing modifier mask arrives here as 0, which make() refuses, so the result is
    // standard().
    return make(quint32(code), quint32(mask)).value_or(standard());
}

QString BarShortcut::display(const std::optional<QString>& keyName) const {
    QString text;
    if (modifiers & control)
        text += QStringLiteral("⌃");
    if (modifiers & option)
        text += QStringLiteral("⌥");
    if (modifiers & shift)
        text += QStringLiteral("⇧");
    if (modifiers & command)
        text += QStringLiteral("⌘");
    const NamedKey* named = namedKey(keyCode);
    // Return with control and option reads ⌃⌥↩ here, whereas F5 has no glyph and takes the
    // layout's text, or "Key 96" without one.
    if (named && named->glyph)
        return text + QString::fromUtf8(named->glyph);
    return text + layoutKeyPart(keyCode, keyName);
}

QString BarShortcut::desktopDisplay(const std::optional<QString>& keyName) const {
    QStringList parts;
    if (modifiers & control)
        parts << QStringLiteral("Ctrl");
    if (modifiers & option)
        parts << QStringLiteral("Alt");
    if (modifiers & shift)
        parts << QStringLiteral("Shift");
    if (modifiers & command)
        parts << QStringLiteral("Super");
    const NamedKey* named = namedKey(keyCode);
    // A key in the table keeps its fixed name here, so F5 does not depend on keyName.
    parts << (named ? QString::fromUtf8(named->desktopName) : layoutKeyPart(keyCode, keyName));
    return parts.join(QLatin1Char('+'));
}

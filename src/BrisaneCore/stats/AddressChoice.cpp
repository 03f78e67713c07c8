/*
 * Picks one address by plain text order, so the order of the input list does not matter. ipv6()
 * sets link-local addresses apart and turns to them only when no other exists.
 */
#include "AddressChoice.h"

#include <algorithm>

namespace {

std::optional<QString> smallestAddress(const QList<QString>& addresses) {
    if (addresses.isEmpty())
        return std::nullopt;
    return *std::min_element(addresses.cbegin(), addresses.cend());
}

// fe80::/10, told from the first group of the text.
bool linkLocalAddress(const QString& address) {
    const qsizetype colon = address.indexOf(QLatin1Char(':'));
    // A group has one to four digits; "::1" has its colon at 0 and is not link-local.
    if (colon < 1 || colon > 4)
        return false;
    bool ok = false;
    const uint group = QStringView(address).first(colon).toUInt(&ok, 16);
    // The mask keeps the top ten bits: "febf" gives fe80 and matches, "fec0" does not.
    return ok && (group & 0xffc0) == 0xfe80;
}

} // namespace

std::optional<QString> AddressChoice::ipv4(const QList<QString>& addresses) {
    return smallestAddress(addresses);
}

std::optional<QString> AddressChoice::ipv6(const QList<QString>& addresses) {
    QList<QString> wider;
    QList<QString> onLink;
    for (const QString& address : addresses)
        (linkLocalAddress(address) ? onLink : wider).append(address);
    if (const std::optional<QString> chosen = smallestAddress(wider))
        return chosen;
    const std::optional<QString> fallback = smallestAddress(onLink);
    if (!fallback)
        return std::nullopt;
    return fallback->section(QLatin1Char('%'), 0, 0);
}

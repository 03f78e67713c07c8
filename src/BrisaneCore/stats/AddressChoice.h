#pragma once

#include <QList>
#include <QString>

#include <optional>

// Which of an interface's numeric addresses the Network module shows.
namespace AddressChoice {

// The lexicographically smallest; none from an empty list.
std::optional<QString> ipv4(const QList<QString>& addresses);

// The lexicographically smallest address that is not link-local (global ones, "2…" and "3…",
// sort before unique-local "fd…"); without one, the smallest link-local address with its
// "%interface" zone dropped, since the line already belongs to that interface. None from an
// empty list.
std::optional<QString> ipv6(const QList<QString>& addresses);

} // namespace AddressChoice

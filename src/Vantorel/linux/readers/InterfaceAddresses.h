#pragma once

#include "PlatformLayer.h"

#include <QString>

#include <optional>

namespace InterfaceAddresses {

struct Addresses {
    std::optional<QString> ipv4;
    std::optional<QString> ipv6;

    bool operator==(const Addresses&) const = default;
};

// The lexicographically smallest numeric address of each family on `interface`, as getnameinfo
// writes it (IPv6 link-local ones keep their "%interface" suffix).
Addresses read(const QString& interface);

} // namespace InterfaceAddresses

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

// The numeric addresses of `interface` as getnameinfo writes them, one of each family chosen by
// AddressChoice.
Addresses read(const QString& interface);

} // namespace InterfaceAddresses

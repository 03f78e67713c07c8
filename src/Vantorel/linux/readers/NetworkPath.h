#pragma once

#include "PlatformLayer.h"

#include "PathMonitor.h"

#include <QByteArrayView>
#include <QList>

// Choosing the network connection from the kernel's routing table.
namespace NetworkPath {

// One route as the kernel's route dump describes it.
struct Route {
    quint8 family = 0; // AF_INET or AF_INET6
    quint8 destinationLength = 0;
    quint32 table = 0;
    quint8 type = 0;   // RTN_*
    quint32 flags = 0; // RTNH_F_*
    quint32 priority = 0;
    quint32 outputInterface = 0;

    bool operator==(const Route&) const = default;
};

struct Link {
    quint32 index = 0;
    QString name;
    bool loopback = false;

    bool operator==(const Link&) const = default;
};

// The interface of the default route: a unicast route to everything in the main table whose
// interface is known, not loopback and has its carrier; IPv4 before IPv6, then the lowest
// priority, then the first listed.
std::optional<Link> defaultInterface(const QList<Route>& routes, const QList<Link>& links);

// The kind label from what /sys/class/net/<interface> shows: its wireless folder, its tun_flags
// file (tun and tap devices), its uevent text (DEVTYPE) and its type file (the ARPHRD number).
QString kind(bool wireless, bool tunDevice, QByteArrayView uevent, QByteArrayView type);
// The same, read under `sysRoot`; an interface missing there is "Other".
QString readKind(const QString& sysRoot, const QString& interface);

} // namespace NetworkPath

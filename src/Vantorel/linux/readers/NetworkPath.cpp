/*
 * Picks the interface of the default route and gives it a kind label. `defaultInterface` decides
 * from the two lists alone and touches no files. `readKind` gathers four facts from the
 * interface's folder and leaves the decision to `kind`, which is equally free of file access.
 */
#include "NetworkPath.h"

#include "KernelFiles.h"

#include <QFileInfo>

#include <algorithm>

#include <linux/rtnetlink.h>
#include <sys/socket.h>

std::optional<NetworkPath::Link> NetworkPath::defaultInterface(const QList<Route>& routes,
                                                               const QList<Link>& links) {
    for (const quint8 family : {quint8(AF_INET), quint8(AF_INET6)}) {
        const Route* best = nullptr;
        const Link* bestLink = nullptr;
        for (const Route& route : routes) {
            if (route.family != family || route.destinationLength != 0 ||
                route.table != RT_TABLE_MAIN || route.type != RTN_UNICAST ||
                (route.flags & (RTNH_F_LINKDOWN | RTNH_F_DEAD)) != 0)
                continue;
            const auto link = std::find_if(links.cbegin(), links.cend(), [&](const Link& link) {
                return link.index == route.outputInterface;
            });
            if (link == links.cend() || link->loopback)
                continue;
            // Strictly lower, so a tie keeps the earlier route: priorities 100, 600, 100 pick the
            // first.
            if (!best || route.priority < best->priority) {
                best = &route;
                bestLink = &*link;
            }
        }
        // IPv6 routes are looked at only when no IPv4 route qualified, whatever their priorities.
        if (bestLink)
            return *bestLink;
    }
    return std::nullopt;
}

QString NetworkPath::kind(bool wireless, bool tunDevice, QByteArrayView uevent,
                          QByteArrayView type) {
    // Framings of links that carry traffic inside other traffic: none (tun, WireGuard, xfrm
    // IPsec), PPP, and the IPv4 and IPv6 tunnels (vti, vti6, ipip).
    static const QByteArrayView tunnelTypes[] = {"65534", "512", "768", "769"};
    QByteArray devtype;
    for (const QByteArray& line : uevent.toByteArray().split('\n'))
        if (line.startsWith("DEVTYPE="))
            devtype = line.mid(8).trimmed();
    const QByteArrayView framing = type.trimmed();
    // The order matters: Wi-Fi and tap interfaces also report framing 1, so the plain Ethernet
    // test has to come after the more specific ones.
    if (wireless || devtype == "wlan")
        return QStringLiteral("Wi-Fi");
    if (devtype == "wwan")
        return QStringLiteral("Cellular");
    if (tunDevice || devtype == "wireguard" ||
        std::find(std::begin(tunnelTypes), std::end(tunnelTypes), framing) != std::end(tunnelTypes))
        return QStringLiteral("VPN");
    if (framing == "1")
        return QStringLiteral("Ethernet");
    return QStringLiteral("Other");
}

QString NetworkPath::readKind(const QString& sysRoot, const QString& interface) {
    const QString folder = sysRoot + QStringLiteral("/class/net/") + interface;
    // Files that cannot be read count as empty text, which matches no rule, so a vanished
    // interface falls through to "Other" instead of failing.
    return kind(QFileInfo(folder + QStringLiteral("/wireless")).isDir(),
                QFileInfo::exists(folder + QStringLiteral("/tun_flags")),
                KernelFiles::read(folder + QStringLiteral("/uevent")).value_or(QByteArray()),
                KernelFiles::read(folder + QStringLiteral("/type")).value_or(QByteArray()));
}

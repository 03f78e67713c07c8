/*
 * Walks the system's address list once, sorts one interface's numeric addresses by family and lets
 * AddressChoice pick one of each.
 */
#include "InterfaceAddresses.h"

#include "AddressChoice.h"

#include <ifaddrs.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

InterfaceAddresses::Addresses InterfaceAddresses::read(const QString& interface) {
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0)
        return {};
    QList<QString> ipv4;
    QList<QString> ipv6;
    const QByteArray name = interface.toLocal8Bit();
    for (const ifaddrs* entry = list; entry; entry = entry->ifa_next) {
        // An entry may carry no address at all, so the pointer is checked before the family is
        // read through it.
        if (!entry->ifa_addr || name != entry->ifa_name)
            continue;
        const int family = entry->ifa_addr->sa_family;
        if (family != AF_INET && family != AF_INET6)
            continue;
        char host[1025];
        // getnameinfo needs the size of the family's own structure, not that of the generic
        // sockaddr.
        const socklen_t length = family == AF_INET ? sizeof(sockaddr_in) : sizeof(sockaddr_in6);
        if (::getnameinfo(entry->ifa_addr, length, host, sizeof host, nullptr, 0, NI_NUMERICHOST) !=
            0)
            continue;
        (family == AF_INET ? ipv4 : ipv6).append(QString::fromLatin1(host));
    }
    ::freeifaddrs(list);
    return {AddressChoice::ipv4(ipv4), AddressChoice::ipv6(ipv6)};
}

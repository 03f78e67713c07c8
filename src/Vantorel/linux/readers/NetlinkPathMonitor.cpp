/*
 * Turns the kernel's routing netlink into one answer: which interface carries the default route.
 * `current` opens a short-lived blocking socket, dumps the links and then the routes over it, and
 * lets NetworkPath choose among them. `start` keeps a second, non-blocking socket subscribed to
 * the change groups. The `Events` thread only drains that one and takes a notice as a signal to
 * call `current` again, so notices are not parsed and each look starts from the full tables.
 */
#include "NetlinkPathMonitor.h"

#include "Logging.h"
#include "NetworkPath.h"

#include <QSocketNotifier>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <net/if.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Calls `each(type, payload, size)` for every netlink message in `data`.
template <class Each> void forEachMessage(const char* data, size_t size, Each&& each) {
    size_t offset = 0;
    while (offset + sizeof(nlmsghdr) <= size) {
        nlmsghdr header;
        std::memcpy(&header, data + offset, sizeof header);
        // The length counts the header, so one below 16 would make the payload size wrap, and a
        // length of 0 would never move `offset` on. A length past the end of `data` means a
        // cut-off message. Both end the walk.
        if (header.nlmsg_len < NLMSG_HDRLEN || header.nlmsg_len > size - offset)
            return;
        if (!each(header.nlmsg_type, data + offset + NLMSG_HDRLEN,
                  size_t(header.nlmsg_len - NLMSG_HDRLEN)))
            return;
        // Messages start on 4-byte boundaries: one of 45 bytes puts the next at 48. The rounding
        // may carry `offset` past `size`, which the loop condition takes as the end because it
        // adds rather than subtracts.
        offset += NLMSG_ALIGN(header.nlmsg_len);
    }
}

// Calls `each(type, payload, size)` for every route attribute in `data`.
template <class Each> void forEachAttribute(const char* data, size_t size, Each&& each) {
    size_t offset = 0;
    while (offset + sizeof(rtattr) <= size) {
        rtattr attribute;
        std::memcpy(&attribute, data + offset, sizeof attribute);
        if (attribute.rta_len < sizeof(rtattr) || attribute.rta_len > size - offset)
            return;
        each(attribute.rta_type, data + offset + RTA_LENGTH(0),
             size_t(attribute.rta_len - RTA_LENGTH(0)));
        // `rta_len` leaves out the padding: the name "eth0" with its null and the 4-byte header
        // has length 9, and the next attribute starts at 12.
        offset += RTA_ALIGN(attribute.rta_len);
    }
}

// Gives 0 for a payload under four bytes. As an output interface, 0 counts as not set, which lets
// RTA_MULTIPATH fill it in.
quint32 word(const char* data, size_t size) {
    quint32 value = 0;
    if (size >= sizeof value)
        std::memcpy(&value, data, sizeof value);
    return value;
}

// Sends one dump request and hands every answering message to `each(type, payload, size)`.
template <class Body, class Each> bool dump(int fd, quint16 type, const Body& body, Each&& each) {
    struct {
        nlmsghdr header;
        Body body;
    } request{};
    request.header.nlmsg_len = NLMSG_LENGTH(sizeof(Body));
    request.header.nlmsg_type = type;
    request.header.nlmsg_flags = NLM_F_REQUEST | NLM_F_DUMP;
    request.header.nlmsg_seq = type;
    request.body = body;
    if (::send(fd, &request, request.header.nlmsg_len, 0) < 0)
        return false;
    alignas(nlmsghdr) char buffer[32768];
    // A dump is answered by a series of datagrams, each holding whole messages, so no partial
    // message is kept between rounds. Only NLMSG_DONE makes the result true. An error, or the
    // receive timeout set in `current`, gives false, possibly after `each` has already seen some
    // messages.
    for (;;) {
        const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        bool done = false;
        bool failed = false;
        forEachMessage(buffer, size_t(got), [&](quint16 kind, const char* data, size_t size) {
            if (kind == NLMSG_DONE)
                done = true;
            else if (kind == NLMSG_ERROR)
                failed = true;
            else
                each(kind, data, size);
            return !done && !failed;
        });
        if (failed)
            return false;
        if (done)
            return true;
    }
}

bool readLinks(int fd, QList<NetworkPath::Link>& links) {
    return dump(fd, RTM_GETLINK, ifinfomsg{}, [&](quint16 type, const char* data, size_t size) {
        if (type != RTM_NEWLINK || size < sizeof(ifinfomsg))
            return;
        ifinfomsg message;
        std::memcpy(&message, data, sizeof message);
        NetworkPath::Link link{
            quint32(message.ifi_index), {}, (message.ifi_flags & IFF_LOOPBACK) != 0};
        // The attributes follow the fixed part at its aligned size; the `min` holds the unsigned
        // subtraction at 0 when nothing follows.
        forEachAttribute(
            data + NLMSG_ALIGN(sizeof message), size - std::min(size, NLMSG_ALIGN(sizeof message)),
            [&](quint16 kind, const char* value, size_t length) {
                if (kind == IFLA_IFNAME)
                    link.name = QString::fromLocal8Bit(value, qsizetype(strnlen(value, length)));
            });
        if (!link.name.isEmpty())
            links.append(link);
    });
}

bool readRoutes(int fd, QList<NetworkPath::Route>& routes) {
    return dump(fd, RTM_GETROUTE, rtmsg{}, [&](quint16 type, const char* data, size_t size) {
        if (type != RTM_NEWROUTE || size < sizeof(rtmsg))
            return;
        rtmsg message;
        std::memcpy(&message, data, sizeof message);
        NetworkPath::Route route{message.rtm_family,
                                 message.rtm_dst_len,
                                 message.rtm_table,
                                 message.rtm_type,
                                 message.rtm_flags,
                                 0,
                                 0};
        forEachAttribute(data + NLMSG_ALIGN(sizeof message),
                         size - std::min(size, NLMSG_ALIGN(sizeof message)),
                         [&](quint16 kind, const char* value, size_t length) {
                             switch (kind) {
                             // The header's table field is one byte wide. This attribute carries
                             // the full 32-bit number and replaces it, so a table such as 1000
                             // keeps its own number.
                             case RTA_TABLE:
                                 route.table = word(value, length);
                                 break;
                             case RTA_OIF:
                                 route.outputInterface = word(value, length);
                                 break;
                             case RTA_PRIORITY:
                                 route.priority = word(value, length);
                                 break;
                             case RTA_MULTIPATH:
                                 // A multipath default route: its first hop stands for it.
                                 if (length >= sizeof(rtnexthop) && route.outputInterface == 0) {
                                     rtnexthop hop;
                                     std::memcpy(&hop, value, sizeof hop);
                                     route.outputInterface = quint32(hop.rtnh_ifindex);
                                     // Link state is kept per hop, so the hop's flags are merged
                                     // in for `defaultInterface` to see a dead or carrierless
                                     // first hop.
                                     route.flags |= hop.rtnh_flags;
                                 }
                                 break;
                             }
                         });
        routes.append(route);
    });
}

} // namespace

// Reads the change notices of a subscribed socket on its own thread and looks the path up again
// after each batch of them.
class NetlinkPathMonitor::Events : public QThread {
public:
    Events(int socket, QString sysRoot, Handler handler)
        : m_socket(socket)
        , m_sysRoot(std::move(sysRoot))
        , m_handler(std::move(handler)) {
        setObjectName(QStringLiteral("studio.hushwell.vantorel.events"));
    }
    ~Events() override { ::close(m_socket); }

protected:
    void run() override {
        // Created inside `run` so that it lives on this thread and its signal fires from the
        // `exec` below.
        QSocketNotifier notifier(m_socket, QSocketNotifier::Read);
        QObject::connect(&notifier, &QSocketNotifier::activated, [this] {
            char buffer[8192];
            // The non-blocking socket is read until it has nothing left, so a burst of notices
            // costs one look.
            for (;;) {
                const ssize_t got = ::recv(m_socket, buffer, sizeof buffer, 0);
                // An overflow (ENOBUFS) lost events; the look below covers them.
                if (got > 0 || (got < 0 && (errno == EINTR || errno == ENOBUFS)))
                    continue;
                break;
            }
            m_handler(current(m_sysRoot));
        });
        exec();
    }

private:
    const int m_socket;
    QString m_sysRoot;
    Handler m_handler;
};

NetlinkPathMonitor::NetlinkPathMonitor(QString sysRoot)
    : m_sysRoot(std::move(sysRoot)) {}

NetlinkPathMonitor::~NetlinkPathMonitor() {
    if (!m_events)
        return;
    // Waiting here keeps the promise that no handler call follows destruction; it can last as long
    // as a look already under way.
    m_events->quit();
    m_events->wait();
}

void NetlinkPathMonitor::start(Handler handler) {
    if (m_started)
        return;
    m_started = true;
    const int fd = ::socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC | SOCK_NONBLOCK, NETLINK_ROUTE);
    sockaddr_nl address{};
    address.nl_family = AF_NETLINK;
    address.nl_groups = RTMGRP_LINK | RTMGRP_IPV4_IFADDR | RTMGRP_IPV6_IFADDR | RTMGRP_IPV4_ROUTE |
                        RTMGRP_IPV6_ROUTE;
    // Without a subscription the handler still gets its one look, but no thread is started and
    // later changes go unreported.
    if (fd < 0 || ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) < 0) {
        qCWarning(logStats) << "cannot watch network changes:" << std::strerror(errno);
        if (fd >= 0)
            ::close(fd);
        handler(current(m_sysRoot));
        return;
    }
    // Subscribed before the first look, so no change between the two is missed; the first look is
    // made here, so the caller knows the path before its first sample.
    handler(current(m_sysRoot));
    m_events = std::make_unique<Events>(fd, m_sysRoot, std::move(handler));
    m_events->start(QThread::LowPriority);
}

std::optional<PathInfo> NetlinkPathMonitor::current(const QString& sysRoot) {
    const int fd = ::socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, NETLINK_ROUTE);
    if (fd < 0)
        return std::nullopt;
    // Limits each `recv` of the dumps to one second, so a missing answer ends as no path instead
    // of blocking the calling thread.
    const timeval timeout{1, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    QList<NetworkPath::Link> links;
    QList<NetworkPath::Route> routes;
    const bool read = readLinks(fd, links) && readRoutes(fd, routes);
    ::close(fd);
    // Half-read tables are thrown away, since a missing link or route could make a worse route
    // look like the best one.
    if (!read)
        return std::nullopt;
    const std::optional<NetworkPath::Link> link = NetworkPath::defaultInterface(routes, links);
    if (!link)
        return std::nullopt;
    return PathInfo{link->name, NetworkPath::readKind(sysRoot, link->name), link->index};
}

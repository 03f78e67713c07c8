#pragma once

#include "PlatformLayer.h"

#include "PathMonitor.h"

#include <memory>

// The path monitor on the kernel's routing netlink: it listens for link, address and route changes
// on its own thread ("studio.hushwell.vantorel.events") and after each batch of changes looks the
// default route up again.
class NetlinkPathMonitor : public PathMonitor {
public:
    explicit NetlinkPathMonitor(QString sysRoot = QStringLiteral("/sys"));
    ~NetlinkPathMonitor() override;

    void start(Handler handler) override;

    // The connection as the routing table shows it now; none without a usable default route.
    static std::optional<PathInfo> current(const QString& sysRoot);

private:
    class Events;
    QString m_sysRoot;
    std::unique_ptr<Events> m_events;
};

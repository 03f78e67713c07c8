#pragma once

#include "PlatformLayer.h"

#include "PathMonitor.h"

#include <memory>

// The path monitor on the kernel's routing netlink: it looks the default route up once in start()
// and then listens for link, address and route changes on its own thread
// ("studio.hushwell.vantorel.events"), looking the route up again after each batch of changes.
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
    bool m_started = false;
    std::unique_ptr<Events> m_events;
};

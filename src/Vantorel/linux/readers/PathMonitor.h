#pragma once

#include "PlatformLayer.h"

#include <QString>

#include <functional>
#include <optional>

// The interface that carries the machine's traffic.
struct PathInfo {
    QString name; // interface name
    QString kind; // "Ethernet", "Wi-Fi", "Cellular", "VPN" or "Other"
    quint32 index = 0;

    bool operator==(const PathInfo&) const = default;
};

// Watches which interface is the network connection. The handler runs once on the caller's thread
// before start() returns, so the first path is known before the first sample, and then on the
// monitor's own thread after every link, address or route change (the path may be the same as
// before; the interface's addresses may not be). None means no connection.
class PathMonitor {
public:
    using Handler = std::function<void(const std::optional<PathInfo>&)>;

    virtual ~PathMonitor() = default;
    // Called once; the handler is never called after the monitor is destroyed.
    virtual void start(Handler handler) = 0;
};

/*
 * Tests the choice of a default interface from tables of routes and links, then a monitor that
 * follows the kernel's real routes. The live tests give the monitor a handler from Deliveries,
 * which stores paths under a mutex on the monitor's thread while the test thread changes routes
 * with the ip tool and waits for the latest path. Slots run in the order declared, and that
 * matters: a test that enters a new network namespace leaves the main thread in it, so the test of
 * the machine's own path comes earlier.
 */
#include "NetlinkPathMonitor.h"
#include "NetworkPath.h"
#include "PrivateMounts.h"

#include <QCoreApplication>
#include <QFile>
#include <QMutex>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QWaitCondition>

#include <cstring>
#include <fcntl.h>
#include <linux/if_tun.h>
#include <linux/rtnetlink.h>
#include <net/if.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <unistd.h>

using NetworkPath::Link;
using NetworkPath::Route;

namespace {

// The second field, the prefix length, is 0, which is what makes a route a default one.
Route defaultRoute(quint8 family, quint32 interface, quint32 priority = 0) {
    return Route{family, 0, RT_TABLE_MAIN, RTN_UNICAST, 0, priority, interface};
}

const QList<Link> links{
    {1, "lo", true}, {2, "enp3s0", false}, {3, "wlp2s0", false}, {4, "wg0", false}};

// Collects what a monitor delivers on its own thread.
class Deliveries {
public:
    // The handler captures this, so the object has to outlive the monitor. The tests declare it
    // first, so it is destroyed last.
    PathMonitor::Handler handler() {
        return [this](const std::optional<PathInfo>& path) {
            QMutexLocker lock(&m_mutex);
            m_paths.append(path);
            m_arrived.wakeAll();
        };
    }
    // Waits until the latest delivery is `expected`.
    bool waitFor(const std::optional<PathInfo>& expected, int milliseconds = 5000) {
        // One deadline covers the whole loop, so other deliveries do not restart the wait. Only
        // the last path counts: earlier ones may differ, and one replaced before this thread wakes
        // is missed.
        QDeadlineTimer deadline(milliseconds);
        QMutexLocker lock(&m_mutex);
        while (m_paths.isEmpty() || m_paths.constLast() != expected)
            if (!m_arrived.wait(&m_mutex, deadline))
                return false;
        return true;
    }
    QList<std::optional<PathInfo>> paths() {
        QMutexLocker lock(&m_mutex);
        return m_paths;
    }

private:
    QMutex m_mutex;
    QWaitCondition m_arrived;
    QList<std::optional<PathInfo>> m_paths;
};

// Also false when ip cannot be started, as execute() then returns a negative code. The child
// inherits the network namespace of the calling thread, so after unshare() it changes the routes
// of the new namespace.
bool ip(const QStringList& arguments) {
    return QProcess::execute(QStringLiteral("ip"), arguments) == 0;
}

} // namespace

class TestPathMonitor : public QObject {
    Q_OBJECT

private slots:
    void choice_data() {
        QTest::addColumn<QList<Route>>("routes");
        QTest::addColumn<std::optional<quint32>>("chosen");
        QTest::newRow("no routes") << QList<Route>{} << std::optional<quint32>();
        QTest::newRow("IPv4 default")
            << QList<Route>{{AF_INET, 24, RT_TABLE_MAIN, RTN_UNICAST, 0, 100, 3},
                            defaultRoute(AF_INET, 2, 100)}
            << std::optional<quint32>(2);
        QTest::newRow("lowest priority wins")
            << QList<Route>{defaultRoute(AF_INET, 2, 600), defaultRoute(AF_INET, 3, 100)}
            << std::optional<quint32>(3);
        QTest::newRow("equal priority: first listed")
            << QList<Route>{defaultRoute(AF_INET, 3, 100), defaultRoute(AF_INET, 2, 100)}
            << std::optional<quint32>(3);
        // Family outranks priority: 1024 over IPv4 beats 1 over IPv6.
        QTest::newRow("IPv4 before IPv6")
            << QList<Route>{defaultRoute(AF_INET6, 3, 1), defaultRoute(AF_INET, 2, 1024)}
            << std::optional<quint32>(2);
        QTest::newRow("IPv6 only")
            << QList<Route>{defaultRoute(AF_INET6, 4, 1024)} << std::optional<quint32>(4);
        QTest::newRow("other table")
            << QList<Route>{{AF_INET, 0, 200, RTN_UNICAST, 0, 0, 4}} << std::optional<quint32>();
        QTest::newRow("unreachable default")
            << QList<Route>{{AF_INET6, 0, RT_TABLE_MAIN, RTN_UNREACHABLE, 0, 0, 1}}
            << std::optional<quint32>();
        // Priority 100 would beat 600, but the link-down flag rules the route out.
        QTest::newRow("cable pulled: next one")
            << QList<Route>{{AF_INET, 0, RT_TABLE_MAIN, RTN_UNICAST, RTNH_F_LINKDOWN, 100, 2},
                            defaultRoute(AF_INET, 3, 600)}
            << std::optional<quint32>(3);
        QTest::newRow("loopback never")
            << QList<Route>{defaultRoute(AF_INET, 1, 0)} << std::optional<quint32>();
        QTest::newRow("unknown interface skipped")
            << QList<Route>{defaultRoute(AF_INET, 9, 0), defaultRoute(AF_INET6, 3, 0)}
            << std::optional<quint32>(3);
        QTest::newRow("not a default route")
            << QList<Route>{{AF_INET, 8, RT_TABLE_MAIN, RTN_UNICAST, 0, 0, 2}}
            << std::optional<quint32>();
    }

    void choice() {
        QFETCH(QList<Route>, routes);
        QFETCH(std::optional<quint32>, chosen);
        const std::optional<Link> link = NetworkPath::defaultInterface(routes, links);
        QCOMPARE(link ? std::optional(link->index) : std::nullopt, chosen);
    }

    // Each monitor is destroyed right after start(), when its thread may not have begun. There are
    // no checks: the test passes if no round hangs or crashes.
    void destroyedBeforeItsThreadRuns() {
        for (int i = 0; i < 20; ++i) {
            NetlinkPathMonitor monitor;
            monitor.start([](const std::optional<PathInfo>&) {});
        }
    }

    // The caller's first sample comes right after start(): the path is known by then.
    void firstPathBeforeStartReturns() {
        Deliveries deliveries;
        NetlinkPathMonitor monitor;
        monitor.start(deliveries.handler());
        // Demands exactly one delivery by now, equal to a separate reading of the current path.
        QCOMPARE(deliveries.paths(),
                 QList<std::optional<PathInfo>>{NetlinkPathMonitor::current("/sys")});
    }

    // Runs in a private network namespace, so the machine's own routes are never touched and no
    // packet leaves: ifb interfaces only take traffic redirected to them.
    void followsTheKernelsDefaultRoute() {
        // unshare() moves only the calling thread. The monitor's thread and the ip processes
        // inherit the namespace from it, so this has to come before both.
        if (::unshare(CLONE_NEWNET) != 0)
            QSKIP("no permission to make a network namespace");
        if (!ip({"link", "add", "vtest0", "type", "ifb"}))
            QSKIP("ifb interfaces are not available");
        QVERIFY(ip({"link", "add", "vtest1", "type", "ifb"}));
        QVERIFY(ip({"link", "set", "vtest0", "up"}));
        QVERIFY(ip({"link", "set", "vtest1", "up"}));

        Deliveries deliveries;
        NetlinkPathMonitor monitor;
        monitor.start(deliveries.handler());
        QVERIFY(deliveries.waitFor(std::nullopt));

        // /sys shows the namespace the test started in, so these interfaces have no kind there.
        const PathInfo first{"vtest0", "Other", ::if_nametoindex("vtest0")};
        const PathInfo second{"vtest1", "Other", ::if_nametoindex("vtest1")};
        QVERIFY(ip({"route", "add", "default", "dev", "vtest0", "metric", "600"}));
        QVERIFY(deliveries.waitFor(first));
        QVERIFY(ip({"route", "add", "default", "dev", "vtest1", "metric", "100"}));
        QVERIFY(deliveries.waitFor(second));
        // Deleting the interface takes its metric 100 route with it, so vtest0 at 600 is the best
        // one left.
        QVERIFY(ip({"link", "del", "vtest1"}));
        QVERIFY(deliveries.waitFor(first));
        QVERIFY(ip({"route", "del", "default", "dev", "vtest0"}));
        QVERIFY(deliveries.waitFor(std::nullopt));
    }

    // A VPN client's tun device, made by this process in a private network namespace and read
    // through that namespace's own /sys. Nothing is sent: what the device would carry comes back
    // to the descriptor the test holds.
    void tunDeviceCarryingTheDefaultRouteIsVpn() {
        if (!privateMounts() || ::unshare(CLONE_NEWNET) != 0)
            QSKIP("no permission to make mount and network namespaces");
        // The device lives only as long as this descriptor, so it stays open until the path and
        // index have been read.
        const int tun = ::open("/dev/net/tun", O_RDWR | O_CLOEXEC);
        if (tun < 0)
            QSKIP("no /dev/net/tun");
        ifreq request{};
        request.ifr_flags = IFF_TUN | IFF_NO_PI;
        std::strncpy(request.ifr_name, "vtun0", IFNAMSIZ - 1);
        if (::ioctl(tun, TUNSETIFF, &request) != 0) {
            ::close(tun);
            QSKIP("tun devices are not available");
        }
        QTemporaryDir sys;
        // sysfs shows the network namespace of whoever mounts it, so this must follow unshare();
        // the usual /sys would not list vtun0.
        QVERIFY(::mount("sysfs", QFile::encodeName(sys.path()), "sysfs",
                        MS_RDONLY | MS_NOSUID | MS_NODEV | MS_NOEXEC, nullptr) == 0);
        QVERIFY(ip({"link", "set", "vtun0", "up"}));
        QVERIFY(ip({"route", "add", "default", "dev", "vtun0"}));

        const std::optional<PathInfo> path = NetlinkPathMonitor::current(sys.path());
        const quint32 index = ::if_nametoindex("vtun0");
        QVERIFY(::umount(QFile::encodeName(sys.path())) == 0);
        ::close(tun);
        // Compared after the unmount and close, since a failed check returns at once. The extra
        // parentheses keep the commas inside the braces from splitting the macro's arguments.
        QCOMPARE(path, (PathInfo{"vtun0", "VPN", index}));
    }
};

int main(int argc, char* argv[]) {
    // Comes before the application object and the tests, so any thread they start follows it. The
    // result is ignored here; the tun test calls it again and skips on false.
    privateMounts();
    QCoreApplication application(argc, argv);
    TestPathMonitor test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_pathmonitor.moc"

// The tray icon of the real program, embedded in trayer on a private X server with openbox and
// a session bus of its own; clicks and keys come from xdotool.

#include "FakePortal.h"
#include "XServerTesting.h"

#include <QtTest>

#include <memory>
#include <optional>

using namespace XServerTesting;

class TrayItemTest : public QObject, protected ProgramFixture {
    Q_OBJECT

    std::unique_ptr<QProcess> m_trayer;

    // A tray host on the top edge, in the colour of `tint` when given; returns once it owns the
    // tray selection.
    void startTray(const QString& tint = {}) {
        m_trayer = std::make_unique<QProcess>();
        m_trayer->setProcessEnvironment(environment());
        QStringList arguments{"--edge",  "top",      "--align", "right",         "--widthtype",
                              "request", "--height", "24",      "--SetDockType", "true"};
        if (!tint.isEmpty())
            arguments += {"--transparent", "true", "--alpha", "0", "--tint", tint};
        m_trayer->start(program("trayer"), arguments);
        QVERIFY(m_trayer->waitForStarted());
        const xcb_atom_t selection = m_server->atom("_NET_SYSTEM_TRAY_S0");
        QVERIFY(eventually([&] {
            Reply<xcb_get_selection_owner_reply_t> owner(xcb_get_selection_owner_reply(
                m_server->connection(), xcb_get_selection_owner(m_server->connection(), selection),
                nullptr));
            return owner && owner->owner != XCB_NONE;
        }));
    }

    // The program's window embedded somewhere inside the tray host's windows.
    std::optional<Shown> trayIcon() {
        for (xcb_window_t host : m_server->descendants(m_server->root())) {
            if (m_server->windowClass(host) != "trayer")
                continue;
            for (xcb_window_t window : m_server->descendants(host)) {
                if (m_server->windowClass(window) != "vantorel")
                    continue;
                if (const std::optional<Shown> shown = m_server->shown(window))
                    return shown;
            }
        }
        return std::nullopt;
    }

    // The icon once it is drawn and has stayed in place: clicks before that can miss it.
    std::optional<Shown> settledTrayIcon() {
        std::optional<Shown> icon;
        std::optional<QRect> previous;
        eventually([&] {
            icon = trayIcon();
            const bool settled =
                icon && previous == icon->frame && colours(m_server->image(icon->window)) > 2;
            previous = icon ? std::optional<QRect>(icon->frame) : std::nullopt;
            return settled;
        });
        return icon;
    }

    // The menu: a pop-up of the program's own, outside the tray and other than the panel or
    // the icon's tooltip.
    std::optional<Shown> menu() {
        const xcb_atom_t tooltip = m_server->atom("_NET_WM_WINDOW_TYPE_TOOLTIP");
        for (xcb_window_t window : m_server->children(m_server->root())) {
            if (m_server->windowClass(window) != "vantorel" ||
                m_server->name(window) == "Vantorel" ||
                m_server->windowTypes(window).contains(tooltip))
                continue;
            const std::optional<Shown> shown = m_server->shown(window);
            if (shown && shown->overrideRedirect)
                return shown;
        }
        return std::nullopt;
    }

    void clickAt(const QRect& frame, int button) {
        const QPoint centre = frame.center();
        xdotool({"mousemove", QString::number(centre.x()), QString::number(centre.y()), "click",
                 QString::number(button)});
    }

    // The contrast ratio of two colours by their relative luminance, as for legible text.
    static double contrast(QRgb first, QRgb second) {
        const auto luminance = [](QRgb colour) {
            const auto linear = [](int channel) {
                const double value = channel / 255.0;
                return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
            };
            return 0.2126 * linear(qRed(colour)) + 0.7152 * linear(qGreen(colour)) +
                   0.0722 * linear(qBlue(colour));
        };
        const double a = luminance(first);
        const double b = luminance(second);
        return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
    }

    // The colour most of `image` shows.
    static QRgb commonest(const QImage& image) {
        QHash<QRgb, int> counts;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                ++counts[image.pixel(x, y)];
        return std::max_element(counts.cbegin(), counts.cend()).key();
    }

    // How many colours `image` has; a drawn icon has more than the tray's background alone.
    static qsizetype colours(const QImage& image) {
        QSet<QRgb> seen;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                seen.insert(image.pixel(x, y));
        return seen.size();
    }

private slots:
    void initTestCase() {
        for (const char* tool : {"Xvfb", "trayer", "openbox", "xdotool", "dbus-daemon"}) {
            if (program(tool).isEmpty())
                QSKIP(qPrintable(QStringLiteral("%1 is not installed").arg(tool)));
        }
        QVERIFY(m_home.valid());
        m_session = std::make_unique<Session>(QSize(1920, 1080));
        QVERIFY(!m_session->display().isEmpty());
        // Without a status-notifier host on this bus, Qt embeds the icon the XEmbed way.
        QVERIFY(m_session->startBus());
        // No mouse bindings: openbox's default Alt+drag would take Alt-clicks for itself, where
        // a window manager that moves windows with Super would not.
        QFile config(m_home.filePath("openbox.xml"));
        QVERIFY(config.open(QIODevice::WriteOnly));
        config.write(
            "<openbox_config xmlns=\"http://openbox.org/3.4/rc\"><mouse/></openbox_config>\n");
        config.close();
        QVERIFY(m_session->startWindowManager({"--config-file", config.fileName()}));
        m_server = std::make_unique<Server>(m_session->display());
        QVERIFY(m_server->ok());
    }

    void init() { xdotool({"mousemove", "600", "500"}); }

    void cleanup() {
        endRun();
        if (m_trayer) {
            m_trayer->terminate();
            if (!m_trayer->waitForFinished(5000))
                m_trayer->kill();
            m_trayer->waitForFinished();
            m_trayer.reset();
        }
    }

    void cleanupTestCase() {
        m_server.reset();
        m_session.reset();
    }

    // The icon shows whether the panel is open; a click opens the panel, the next closes it.
    void clickTogglesThePanel() {
        startTray();
        startVantorel();
        std::optional<Shown> icon;
        QVERIFY2(eventually([&] { return (icon = trayIcon()).has_value(); }), log());
        QImage closedIcon;
        QVERIFY(eventually([&] {
            closedIcon = m_server->image(icon->window);
            return colours(closedIcon) > 2;
        }));

        clickAt(icon->frame, 1);
        QVERIFY2(openPanel(), log());
        QVERIFY2(logged("(summoned)"), log());
        QVERIFY(eventually([&] {
            const QImage openIcon = m_server->image(icon->window);
            return colours(openIcon) > 2 && openIcon != closedIcon;
        }));

        clickAt(icon->frame, 1);
        QVERIFY2(closed(), log());
        QVERIFY(logged("hiding"));
        QVERIFY(eventually([&] { return m_server->image(icon->window) == closedIcon; }));
        QVERIFY(m_vantorel->process().state() == QProcess::Running);
    }

    void iconReadsOnTheTray_data() {
        QTest::addColumn<QString>("tint");
        QTest::addColumn<bool>("dark");
        QTest::newRow("light tray, light desktop") << "0xf4f4f4" << false;
        QTest::newRow("dark tray, dark desktop") << "0x202020" << true;
    }
    // Both images, drawn by the tray host, stand out from the tray's background.
    void iconReadsOnTheTray() {
        QFETCH(QString, tint);
        QFETCH(bool, dark);
        QDBusConnection bus = QDBusConnection::connectToBus(
            QString::fromLatin1(m_session->busAddress()), QStringLiteral("portal"));
        FakePortal portal(bus);
        portal.values.insert("org.freedesktop.appearance color-scheme", dark ? 1u : 2u);
        QVERIFY(portal.publish());
        startTray(tint);
        startVantorel();
        const std::optional<Shown> icon = settledTrayIcon();
        QVERIFY2(icon, log());

        for (const bool open : {false, true}) {
            if (open) {
                clickAt(icon->frame, 1);
                QVERIFY2(openPanel(), log());
            }
            QImage image;
            QVERIFY(eventually([&] {
                image = m_server->image(icon->window);
                return colours(image) > 2;
            }));
            const QRgb background = commonest(image);
            QCOMPARE(QColor(background).lightnessF() < 0.5, dark);
            double strongest = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    strongest = std::max(strongest, contrast(image.pixel(x, y), background));
            QVERIFY2(strongest >= 3, qPrintable(QStringLiteral("%1:1").arg(strongest)));
        }
        portal.withdraw();
        QDBusConnection::disconnectFromBus(QStringLiteral("portal"));
    }

    // Two quick clicks: the second arrives as a double click, and still closes the panel.
    void quickSecondClickCloses() {
        startTray();
        startVantorel();
        const std::optional<Shown> icon = settledTrayIcon();
        QVERIFY2(icon, log());
        const QPoint centre = icon->frame.center();
        xdotool({"mousemove", QString::number(centre.x()), QString::number(centre.y()), "click",
                 "--repeat", "2", "--delay", "150", "1"});
        QVERIFY2(logged("(summoned)"), log());
        QVERIFY2(logged("hiding"), log());
        QVERIFY2(closed(), log());
    }

    void menuQuitsTheProgram_data() {
        QTest::addColumn<QStringList>("click");
        QTest::newRow("right click") << QStringList{"click", "3"};
        QTest::newRow("left click with Alt")
            << QStringList{"keydown", "alt", "click", "1", "keyup", "alt"};
    }
    void menuQuitsTheProgram() {
        QFETCH(QStringList, click);
        startTray();
        startVantorel();
        const std::optional<Shown> icon = settledTrayIcon();
        QVERIFY2(icon, log());
        QVERIFY(!menu());

        const QPoint centre = icon->frame.center();
        xdotool(QStringList{"mousemove", QString::number(centre.x()), QString::number(centre.y())} +
                click);
        QVERIFY2(eventually([&] { return menu().has_value(); }), log());
        QVERIFY(!m_server->panel());

        // "Quit Vantorel" is the last entry, at the menu's bottom edge.
        const QRect frame = menu()->frame;
        xdotool({"mousemove", QString::number(frame.center().x()),
                 QString::number(frame.bottom() - 6), "click", "1"});
        QVERIFY2(m_vantorel->exitedCleanly(), log());
    }

    // "Settings…" is the second entry; the menu is worked with the keyboard.
    void menuOpensSettings() {
        startTray();
        startVantorel();
        const std::optional<Shown> icon = settledTrayIcon();
        QVERIFY2(icon, log());
        clickAt(icon->frame, 3);
        QVERIFY2(eventually([&] { return menu().has_value(); }), log());
        xdotool({"key", "Down", "Down", "Return"});
        QVERIFY2(eventually([&] { return m_server->settings().has_value(); }), log());
        QVERIFY(!menu());
    }

    // Without a tray host the shortcut still works; a host that starts later, as when the program
    // starts before the desktop's panel, still gets the icon.
    void runsWithoutATrayUntilOneStarts() {
        startVantorel();
        xdotool({"key", "ctrl+alt+s"});
        QVERIFY2(openPanel(), log());
        xdotool({"key", "ctrl+alt+s"});
        QVERIFY2(closed(), log());
        QVERIFY(m_vantorel->process().state() == QProcess::Running);
        startTray();
        const std::optional<Shown> icon = settledTrayIcon();
        QVERIFY2(icon, log());
        clickAt(icon->frame, 1);
        QVERIFY2(openPanel(), log());
    }
};

QTEST_GUILESS_MAIN(TrayItemTest)
#include "moc_FakePortal.cpp"
#include "tst_trayitem.moc"

// The Now Playing module in a panel window on a real X server, following a real mpv player on a
// private session bus through the real adapter; clicks come from xdotool through the server.

#include "AutostartEntry.h"
#include "DefaultsFile.h"
#include "EventLoopClock.h"
#include "MpvPlayers.h"
#include "PanelModel.h"
#include "QuietStats.h"
#include "ViewTesting.h"
#include "XServerTesting.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QElapsedTimer>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>

// Pulls in the statically linked plugin, so that the engine can resolve PanelView by name.
Q_IMPORT_QML_PLUGIN(VantorelPlugin)

using namespace ViewTesting;

// Each test opens the panel, clicks a button in it and then compares two views of the result: the
// text the panel shows and the properties the player itself reports over D-Bus.
class NowPlayingPlayerTest : public QObject {
    Q_OBJECT

public:
    explicit NowPlayingPlayerTest(const XServerTesting::Session& server)
        : m_server(server) {}

private slots:
    void initTestCase();
    void cleanup();
    void nextGoesToTheNextFile();
    void playPauseStopsTheElapsedTime();

private:
    void openPanel(const QStringList& files);
    void click(const QString& button);
    QString shownText(const QString& name) const;
    QVariant playerProperty(const QString& property) const;
    QString playerTitle() const;

    const XServerTesting::Session& m_server;
    MpvPlayers m_mpv;
    EventLoopClock m_clock;
    QQmlEngine m_engine;
    QTemporaryDir m_dir;
    std::unique_ptr<DefaultsFile> m_defaults;
    std::unique_ptr<PanelModel> m_model;
    std::unique_ptr<QQuickWindow> m_window;
    std::unique_ptr<QQuickItem> m_view;
    // Set by openPanel and dereferenced by playerProperty, so the panel must be opened before the
    // player is queried.
    QProcess* m_player = nullptr;
};

// A skip here skips every test in the class. Missing tools skip, while a missing adapter binary or
// a tone that can't be written fails the run.
void NowPlayingPlayerTest::initTestCase() {
    if (m_server.display().isEmpty() || m_server.busAddress().isEmpty())
        QSKIP("needs Xvfb and dbus-daemon");
    if (XServerTesting::program("xdotool").isEmpty())
        QSKIP("needs xdotool");
    if (const QString missing = m_mpv.missing(); !missing.isEmpty())
        QSKIP(qPrintable(missing));
    QVERIFY(QFile::exists(VANTOREL_BIN_DIR "/vantorel-nowplaying-adapter"));
    QVERIFY(m_mpv.writeTone("one.ogg", "First Tone", 440));
    QVERIFY(m_mpv.writeTone("two.ogg", "Second Tone", 550));
    QVERIFY(m_dir.isValid());
    fixAppearance();
}

// Users go before what they use: the view holds a pointer to the model, and the model was built on
// the defaults. QtTest also calls this after a failed test, so a half-opened panel is taken down
// too.
void NowPlayingPlayerTest::cleanup() {
    m_view.reset();
    m_window.reset();
    m_model.reset();
    m_defaults.reset();
    m_mpv.stopAll();
}

// The panel with Now Playing alone, in a window at the top-left of the screen, once it shows the
// first of `files` playing.
void NowPlayingPlayerTest::openPanel(const QStringList& files) {
    m_defaults = std::make_unique<DefaultsFile>("studio.hushwell.vantorel", m_dir.path());
    ModuleSources sources;
    sources.stats = [] { return std::make_unique<QuietStats>(); };
    sources.nowPlayingAdapter = VANTOREL_BIN_DIR "/vantorel-nowplaying-adapter";
    m_model = std::make_unique<PanelModel>(
        *m_defaults, std::make_unique<AutostartEntry>(m_dir.filePath("autostart"), "/bin/true"),
        std::move(sources), m_clock);
    for (const char* kind : {"weather", "system", "network", "storage"})
        m_model->setHidden(kind, true);
    m_model->setModulesMounted(true);
    m_model->setContentVisible(true);
    m_view = create(m_engine, "PanelView {}",
                    {{"model", QVariant::fromValue<QObject*>(m_model.get())},
                     {"width", 300.0},
                     {"height", 700.0}});
    QVERIFY(m_view);
    m_window = std::make_unique<QQuickWindow>();
    m_window->setFlag(Qt::FramelessWindowHint);
    m_window->setGeometry(0, 0, 300, 700);
    // This sets only the visual parent; m_view still owns the item, which is why cleanup resets it
    // before the window.
    m_view->setParentItem(m_window->contentItem());
    m_window->show();
    // Clicks travel through the X server, so the window has to be on screen before one is sent.
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));

    m_model->setSampling(true);
    m_model->configureSampling();
    // The player starts after sampling is on, so the panel has to notice a player that appears
    // while it is already running.
    m_player = m_mpv.start(files, false);
    QTRY_COMPARE_WITH_TIMEOUT(shownText("trackTitle"), QString("First Tone"), 10000);
    // The bus name is the destination of every property call, and the title on screen doesn't
    // prove that this lookup already finds it.
    QTRY_VERIFY_WITH_TIMEOUT(!MpvPlayers::busNameOf(*m_player).isEmpty(), 5000);
}

// Sends a real pointer click to the centre of the first visible item with this name. A 40 by 40
// button whose corner is at (100, 500) on screen is clicked at (120, 520). The effect arrives
// later through the event loop, so callers poll for it.
void NowPlayingPlayerTest::click(const QString& button) {
    const QList<QQuickItem*> found = visibleItems(m_view.get(), button);
    QVERIFY2(!found.isEmpty(), qPrintable(button));
    QQuickItem* target = found.constFirst();
    QVERIFY(target->isEnabled());
    const QPoint centre =
        target->mapToGlobal(QPointF(target->width() / 2, target->height() / 2)).toPoint();
    QVERIFY(XServerTesting::xdotool(
        m_server.environment(),
        {"mousemove", QString::number(centre.x()), QString::number(centre.y()), "click", "1"}));
}

// Gives an empty string while no such item is visible, so a polling caller keeps waiting until it
// appears.
QString NowPlayingPlayerTest::shownText(const QString& name) const {
    const QList<QQuickItem*> found = visibleItems(m_view.get(), name);
    return found.isEmpty() ? QString() : found.constFirst()->property("text").toString();
}

// Asks the player directly with a blocking call, bypassing the panel. An error reply gives an
// invalid QVariant, which reads as an empty string, so a comparison simply doesn't match yet.
QVariant NowPlayingPlayerTest::playerProperty(const QString& property) const {
    QDBusMessage get =
        QDBusMessage::createMethodCall(MpvPlayers::busNameOf(*m_player), "/org/mpris/MediaPlayer2",
                                       "org.freedesktop.DBus.Properties", "Get");
    get << QString("org.mpris.MediaPlayer2.Player") << property;
    const QDBusMessage reply = QDBusConnection::sessionBus().call(get);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return {};
    // Properties.Get wraps its result in a D-Bus variant, which has to be unwrapped to reach the
    // value.
    return reply.arguments().constFirst().value<QDBusVariant>().variant();
}

QString NowPlayingPlayerTest::playerTitle() const {
    // The metadata arrives as a still-marshalled D-Bus map; the cast turns it into a QVariantMap,
    // empty if the query failed.
    const auto metadata = qdbus_cast<QVariantMap>(playerProperty("Metadata"));
    return metadata.value("xesam:title").toString();
}

void NowPlayingPlayerTest::nextGoesToTheNextFile() {
    openPanel({"one.ogg", "two.ogg"});
    QElapsedTimer sinceClick;
    sinceClick.start();
    click("nextButton");
    QTRY_COMPARE_WITH_TIMEOUT(shownText("trackTitle"), QString("Second Tone"), 5000);
    // The time is only logged; the limit that can fail the test is the 5 s above.
    qInfo("Next clicked: the next title shown %lld ms later", sinceClick.elapsed());
    // The player must agree with the panel, and going to the next file must leave it playing.
    QCOMPARE(playerTitle(), QString("Second Tone"));
    QCOMPARE(playerProperty("PlaybackStatus").toString(), QString("Playing"));
}

void NowPlayingPlayerTest::playPauseStopsTheElapsedTime() {
    openPanel({"one.ogg"});
    // Playing, the elapsed text moves on within a little over a second.
    const QString playing = shownText("elapsedText");
    QTRY_VERIFY_WITH_TIMEOUT(shownText("elapsedText") != playing, 3000);

    click("playButton");
    QTRY_COMPARE_WITH_TIMEOUT(playerProperty("PlaybackStatus").toString(), QString("Paused"), 5000);
    // The player pauses first and the model hears of it later. Reading the elapsed text before
    // both have happened could catch a value that still moves.
    QTRY_VERIFY_WITH_TIMEOUT(!m_model->nowPlaying()->track()->playing(), 5000);
    const QString paused = shownText("elapsedText");
    // Longer than two whole seconds, so a clock still running would have changed the text.
    QTest::qWait(2500);
    QCOMPARE(shownText("elapsedText"), paused);
}

int main(int argc, char* argv[]) {
    // The server and bus outlive the application, whose connections must close first.
    XServerTesting::Session server(QSize(1280, 1024));
    if (!server.display().isEmpty() && server.startBus()) {
        // The environment must be set before the application is built, since Qt chooses its
        // platform and opens the display in that constructor.
        qputenv("DISPLAY", server.display());
        qputenv("DBUS_SESSION_BUS_ADDRESS", server.busAddress());
        qputenv("QT_QPA_PLATFORM", "xcb");
    }
    QGuiApplication application(argc, argv);
    // Declared after the application, so the engine and any windows are destroyed while it still
    // exists.
    NowPlayingPlayerTest test(server);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_nowplayingplayer.moc"

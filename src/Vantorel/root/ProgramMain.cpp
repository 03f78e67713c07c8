#include "AppDelegate.h"
#include "Appearance.h"
#include "AutostartEntry.h"
#include "CommandLine.h"
#include "DefaultsFile.h"
#include "DesktopPlatform.h"
#include "Logging.h"
#include "PortalAppearance.h"
#include "SettingsMigration.h"
#include "SettingsMigrationRun.h"
#include "SingleInstance.h"
#include "TerminationSignals.h"
#include "TraceFile.h"
#include "XdgFolders.h"

#include <QDBusConnection>

#include <QApplication>
#include <QtQml/QQmlExtensionPlugin>

Q_IMPORT_QML_PLUGIN(VantorelPlugin)

namespace {
void setDefault(const char* variable, const QByteArray& value) {
    if (qEnvironmentVariableIsEmpty(variable))
        qputenv(variable, value);
}
} // namespace

// Loaded and called by the program's entry (main.cpp) for everything but the start-up capacity
// probe.
extern "C" __attribute__((visibility("default"))) int vantorelProgramMain(int argc, char* argv[]) {
    DesktopPlatform::limitHeapArenas();
    TerminationSignals::survivePeerLoss();
    QStringList arguments;
    for (int index = 1; index < argc; ++index)
        arguments.append(QString::fromLocal8Bit(argv[index]));
    if (const auto status = CommandLine::run(arguments))
        return *status;
    TraceFile::installFromEnvironment();

    // The display server's backend, with the software scene graph; without a reachable display
    // the program still runs, headless, so a second launch can still be relayed to it.
    DesktopPlatform::chooseDisplayServer();
    setDefault("QT_QUICK_BACKEND", "software");
    // An open panel repaints the same small meter rectangles about seven times a second, and every
    // frame waits 5 ms after the change that asked for it: an extra wake-up per frame. With the
    // X11 backend's one for shared-memory images, about 15% of the open panel's processor time.
    setDefault("QT_QPA_UPDATE_IDLE_TIME", "0");
    // Qt's own event loop instead of GLib's: nothing here needs GLib sources, and GLib's loop
    // writes to its wake-up descriptor for every event posted, where Qt's writes once a wake.
    // After 20 summons the hidden program held 0.5 MB less, GLib's pages and heap among it.
    setDefault("QT_NO_GLIB", "1");

    // Widgets only for the tray icon's menu.
    QApplication app(argc, argv);
    // The panel window comes and goes; the program stays.
    QApplication::setQuitOnLastWindowClosed(false);
    DesktopPlatform::reportDisplayServer();

    const SingleInstanceOwner::Request request = CommandLine::request(arguments);
    const bool wantsSettings = request == SingleInstanceOwner::Request::settings;
    const auto owner = SingleInstanceOwner::acquire(&CommandLine::selectsMode, request);
    if (!owner)
        return 0;

    if (!SettingsMigrationRun::run(DefaultsFile::standard(), SettingsMigration::oldDomain,
                                   SettingsMigration::newDomain, XdgFolders::dataHome()))
        qCWarning(logSettings, "Vantorel could not finish migrating its local settings/cache.");

    TerminationSignals termination;
    QObject::connect(&termination, &TerminationSignals::received, &app,
                     [] { QCoreApplication::quit(); });
    {
        Appearance::instance().setSource(
            std::make_unique<PortalAppearanceSource>(QDBusConnection::sessionBus()));
        AppDelegate delegate(DefaultsFile::standard(), DesktopPlatform::make(),
                             std::make_unique<AutostartEntry>(AutostartEntry::standard()),
                             DesktopPlatform::moduleSources());
        delegate.applicationDidFinishLaunching();
        if (wantsSettings)
            delegate.showSettings();
        app.exec();
        delegate.applicationWillTerminate();
    }
    return 0;
}

// The now-playing adapter: reports the current MPRIS player of the session bus as a stream of
// event lines, or makes it perform one command.
#include "AdapterArguments.h"
#include "EventStream.h"
#include "PlayerWatch.h"
#include "SendCommand.h"

#include <QCoreApplication>
#include <QDBusConnection>

#include <cstdio>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const std::optional<AdapterArguments> arguments = parseAdapterArguments(app.arguments().mid(1));
    if (!arguments) {
        std::fprintf(stderr, "%s\n", adapterUsage);
        return 2;
    }
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        std::fprintf(stderr, "no session bus: %s\n", qPrintable(bus.lastError().message()));
        return 1;
    }
    if (const auto* send = std::get_if<SendArguments>(&*arguments)) {
        const QString failure = sendCommand(bus, send->command);
        if (failure.isEmpty())
            return 0;
        std::fprintf(stderr, "%s\n", qPrintable(failure));
        return 1;
    }
    PlayerWatch watch(bus);
    EventStream stream(watch, std::get<StreamArguments>(*arguments).debounceMs);
    return app.exec();
}

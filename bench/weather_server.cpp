// The weather and place-name services on loopback for the desktop bench and the soaks: recorded
// answers, the reverse lookup's for its path and the forecast's for any other. Prints its port,
// then serves until it is killed.

#include "Fixtures.h"
#include "WeatherServer.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    WeatherServer server;
    const QByteArray forecast = fixture(QStringLiteral("weather/openmeteo-forecast.json"));
    const QByteArray reverse = fixture(QStringLiteral("weather/nominatim-reverse.json"));
    server.respond = [&](const WeatherServer::Request& request) {
        // Nobody reads the request log here; over an hour's soak it would only grow.
        server.log.clear();
        const bool lookup = request.url.path().startsWith(QStringLiteral("/reverse"));
        return WeatherServer::Response{200, lookup ? reverse : forecast};
    };
    std::printf("%d\n", server.base().port());
    std::fflush(stdout);
    return application.exec();
}

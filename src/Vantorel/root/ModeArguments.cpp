/*
 * Parses the arguments that modes have in common and writes their output and errors; a wrong form
 * is only reported as false, leaving message and status to the caller.
 */
#include "ModeArguments.h"

#include <cstdio>

bool ModeArguments::count(const QStringList& arguments, const QString& mode,
                          std::optional<quint64>& count) {
    if (arguments.value(0) != mode)
        return false;
    if (arguments.size() == 1)
        return true;
    if (arguments.size() != 3 || arguments[1] != QLatin1String("--count"))
        return false;
    bool ok = false;
    // "abc" and "0" are both refused, and `count` is then left as the caller had it.
    const quint64 value = arguments[2].toULongLong(&ok);
    if (!ok || value == 0)
        return false;
    count = value;
    return true;
}

void ModeArguments::ensureApplication(std::optional<QCoreApplication>& application) {
    // Static because QCoreApplication keeps referring to argc and argv after this function has
    // returned.
    static int argc = 1;
    static char name[] = "vantorel";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        application.emplace(argc, argv);
}

void ModeArguments::printLine(const QByteArray& line) {
    std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

int ModeArguments::fail(const QString& message) {
    std::fprintf(stderr, "vantorel: %s\n", qUtf8Printable(message));
    return 2;
}

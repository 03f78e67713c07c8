#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QStringList>

#include <optional>

// What the command-line modes share: their "MODE [--count N]" arguments, the application object
// they make when there is none, their output lines and their failures.
namespace ModeArguments {

// Reads "MODE" or "MODE --count N" (N ≥ 1) into `count`, none meaning "until interrupted";
// false when the arguments have another form.
bool count(const QStringList& arguments, const QString& mode, std::optional<quint64>& count);

// A core application object for the mode unless one exists already.
void ensureApplication(std::optional<QCoreApplication>& application);

// Writes one line to standard output at once, for readers that follow the output live.
void printLine(const QByteArray& line);

// Writes "vantorel: <message>" to standard error and answers the exit status of a failed mode.
int fail(const QString& message);

} // namespace ModeArguments

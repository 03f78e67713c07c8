#pragma once

#include <QStringList>
#include <optional>

// The one-shot command-line modes. They run before any application object exists and touch no
// settings, lock or window; any argument list that no mode accepts starts the application.
namespace CommandLine {
// Starts the application, or asks the running copy, with the settings window open.
inline const QString settingsArgument = QStringLiteral("--settings");
// `arguments` excludes the program path. Returns the exit status of the mode that ran, or none
// when the application should start.
std::optional<int> run(const QStringList& arguments);
// Whether `arguments` select a mode, so that the process runs that mode rather than the
// application.
bool selectsMode(const QStringList& arguments);
// The text printed by --help.
QString help();
} // namespace CommandLine

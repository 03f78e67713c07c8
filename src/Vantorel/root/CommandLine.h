#pragma once

#include <QStringList>
#include <optional>

// The one-shot command-line modes. They run before any application object exists and touch no
// settings, lock or window; only a plain start and --settings start the application.
namespace CommandLine {
// `arguments` excludes the program path. Returns the exit status of the mode that ran (2 after
// printing why when no mode accepts them), or none when the application should start.
std::optional<int> run(const QStringList& arguments);
// Whether `arguments` start the application with the settings window open.
bool opensSettings(const QStringList& arguments);
// Whether `arguments` are anything but a start of the application, so that the process is no
// instance of it.
bool selectsMode(const QStringList& arguments);
} // namespace CommandLine

#pragma once

#include "SingleInstance.h"

#include <QStringList>
#include <optional>

// The one-shot command-line modes. They run before any application object exists and touch no
// settings, lock or window; a plain start, --settings, --toggle and --show start the
// application, which relays them to the running instance when there is one.
namespace CommandLine {
// `arguments` excludes the program path. Returns the exit status of the mode that ran (2 after
// printing why when no mode accepts them), or none when the application should start.
std::optional<int> run(const QStringList& arguments);
// What a start by `arguments` asks of the running instance, or opens when it starts one.
SingleInstanceOwner::Request request(const QStringList& arguments);
// Whether `arguments` are anything but a start of the application, so that the process is no
// instance of it.
bool selectsMode(const QStringList& arguments);
} // namespace CommandLine

/*
 * Turns a launch's arguments into either a finished one-shot mode with its exit status or a start
 * of the application. The functions keep nothing between them: each parses the arguments again
 * through ModeArguments::parse. A refusal is printed by run() alone; request() and selectsMode()
 * go through modeOf(), which drops the reason in silence.
 */
#include "CommandLine.h"

#include "ModeArguments.h"
#include "PrintNowPlaying.h"
#include "PrintStats.h"
#include "PrintWeather.h"
#include "RenderPanel.h"
#include "RenderSettings.h"
#include "TraceFile.h"
#include "VolumeCapacity.h"

#include <cstdio>

namespace {
using ModeArguments::Mode;

void print(const QByteArray& text) {
    std::fwrite(text.constData(), 1, size_t(text.size()), stdout);
}

// The modes that sample the machine trace as the application does. The others do not: the
// storage reader runs --startup-capacity as a child that inherits VANTOREL_TRACE, and opening the
// file there would truncate the parent's trace.
int traced(int (*mode)(const QStringList&), const QStringList& arguments) {
    // Comes first, so that the trace is set up before the mode makes the readers it samples.
    TraceFile::installFromEnvironment();
    return mode(arguments);
}

// --hide and --quit never start an instance.
int relayToRunning(SingleInstanceOwner::Request request) {
    // Declared here so that an application object made for the relay lasts until it is done; it
    // stays empty when one exists already.
    std::optional<QCoreApplication> application;
    ModeArguments::ensureApplication(application);
    if (SingleInstanceOwner::relayToRunning(&CommandLine::selectsMode, request))
        return 0;
    std::fputs("vantorel: no running copy in this session\n", stderr);
    // Differs from the 2 of refused arguments, so a script can tell "nothing runs" from a usage
    // error.
    return 1;
}

// None stands for refused arguments, which each caller treats in its own way.
std::optional<Mode> modeOf(const QStringList& arguments) {
    const auto parsed = ModeArguments::parse(arguments);
    if (const auto* invocation = std::get_if<ModeArguments::Invocation>(&parsed))
        return invocation->mode;
    return std::nullopt;
}
} // namespace

std::optional<int> CommandLine::run(const QStringList& arguments) {
    const auto parsed = ModeArguments::parse(arguments);
    if (const auto* reason = std::get_if<QString>(&parsed))
        return ModeArguments::refuse(*reason);
    switch (std::get<ModeArguments::Invocation>(parsed).mode) {
    case Mode::application:
    case Mode::settings:
    case Mode::toggle:
    case Mode::show:
        // No status hands the launch back to the caller; request() then tells what that start asks
        // for.
        return std::nullopt;
    case Mode::hide:
        return relayToRunning(SingleInstanceOwner::Request::hide);
    case Mode::quit:
        return relayToRunning(SingleInstanceOwner::Request::quit);
    case Mode::help:
        print(ModeArguments::help().toLocal8Bit());
        return 0;
    case Mode::version:
        print("vantorel " VANTOREL_VERSION "\n");
        return 0;
    // The program's entry answers this itself before loading the application.
    case Mode::startupCapacity:
        return VolumeCapacity::printStartupCapacity();
    case Mode::printStats:
        return traced(printStats, arguments);
    case Mode::printNowPlaying:
        return traced(printNowPlaying, arguments);
    case Mode::printWeather:
        return traced(printWeather, arguments);
    case Mode::renderPanel:
        return traced(renderPanel, arguments);
    case Mode::renderSettings:
        return renderSettings(arguments);
    }
    return std::nullopt;
}

SingleInstanceOwner::Request CommandLine::request(const QStringList& arguments) {
    // Refused arguments count as a plain start here, and --show shares the default with it: both
    // ask for the panel.
    switch (modeOf(arguments).value_or(Mode::application)) {
    case Mode::settings:
        return SingleInstanceOwner::Request::settings;
    case Mode::toggle:
        return SingleInstanceOwner::Request::toggle;
    default:
        return SingleInstanceOwner::Request::panel;
    }
}

bool CommandLine::selectsMode(const QStringList& arguments) {
    const std::optional<Mode> mode = modeOf(arguments);
    // An empty optional differs from every mode, so refused arguments answer true: "--bogus" is no
    // instance of the application, while "--show" is.
    return mode != Mode::application && mode != Mode::settings && mode != Mode::toggle &&
           mode != Mode::show;
}

/*
 * Maps an argument list to one entry of a fixed table of modes and runs it. The table is walked in
 * order and the first entry whose `accepts` answers true wins. Running a mode and asking whether
 * one is selected share that lookup, so the two answers agree, and the help text is built from the
 * same table. A list that no entry accepts yields no status, which tells the caller to start the
 * application.
 */
#include "CommandLine.h"

#include "PrintNowPlaying.h"
#include "PrintStats.h"
#include "PrintWeather.h"
#include "RenderPanel.h"
#include "RenderSettings.h"
#include "TraceFile.h"
#include "VolumeCapacity.h"

#include <QList>

#include <cstdio>
#include <functional>

namespace {
// `accepts` only chooses the mode; `run` may still refuse the arguments. "--print-stats --count 0"
// is accepted by its first word and then ends as a usage error with status 2, instead of starting
// the application.
struct Mode {
    QString form; // as shown by --help
    QString summary;
    std::function<bool(const QStringList& arguments)> accepts;
    std::function<int(const QStringList& arguments)> run;
};

void print(const QByteArray& text) {
    std::fwrite(text.constData(), 1, size_t(text.size()), stdout);
}

// An additional word makes this false, so "--help x" selects no mode.
bool exactly(const QStringList& arguments, const QString& word) {
    return arguments == QStringList{word};
}

bool startsWith(const QStringList& arguments, const QString& word) {
    return !arguments.isEmpty() && arguments.first() == word;
}

// The program's entry answers this itself before loading the application; listed here for
// --help and for callers of CommandLine::run.
int startupCapacity(const QStringList&) {
    return VolumeCapacity::printStartupCapacity();
}

// The modes that sample the machine trace as the application does. The others do not: the
// storage reader runs --startup-capacity as a child that inherits VANTOREL_TRACE, and opening the
// file there would truncate the parent's trace.
template <int (*mode)(const QStringList&)> int traced(const QStringList& arguments) {
    // Installed first, so that the mode's own work is already traced. The template parameter's
    // type also settles which overload is meant: `traced<printStats>` takes the one that has only
    // the argument list.
    TraceFile::installFromEnvironment();
    return mode(arguments);
}

int showVersion(const QStringList&) {
    print("vantorel " VANTOREL_VERSION "\n");
    return 0;
}

int showHelp(const QStringList&) {
    print(CommandLine::help().toLocal8Bit());
    return 0;
}

const QList<Mode>& modes() {
    // Built on the first call and kept until the process ends, so the pointers that modeFor()
    // hands out into this list stay valid.
    static const QList<Mode> all{
        {QLatin1String(VolumeCapacity::startupArgument),
         QStringLiteral("Print the bytes available on the volume at / and exit."),
         [](const QStringList& arguments) {
             return exactly(arguments, QLatin1String(VolumeCapacity::startupArgument));
         },
         startupCapacity},
        {QStringLiteral("--help"), QStringLiteral("Show this text and exit."),
         [](const QStringList& arguments) { return exactly(arguments, QStringLiteral("--help")); },
         showHelp},
        {QStringLiteral("--version"), QStringLiteral("Print the version and exit."),
         [](const QStringList& arguments) {
             return exactly(arguments, QStringLiteral("--version"));
         },
         showVersion},
        {QStringLiteral("--print-stats [--count N]"),
         QStringLiteral("Print one JSON line of statistics a second (N lines, or until "
                        "interrupted)."),
         [](const QStringList& arguments) {
             return startsWith(arguments, QStringLiteral("--print-stats"));
         },
         traced<printStats>},
        {QStringLiteral("--print-now-playing [--count N]"),
         QStringLiteral("Print one JSON line each time the playing track changes (null when "
                        "nothing plays; N lines, or until interrupted)."),
         [](const QStringList& arguments) {
             return startsWith(arguments, QStringLiteral("--print-now-playing"));
         },
         traced<printNowPlaying>},
        {QStringLiteral("--print-weather"),
         QStringLiteral("Fetch the weather once and print it as one JSON object."),
         [](const QStringList& arguments) {
             // Matched by the first word although the mode takes no options: with extra words
             // printWeather() still runs and answers with its usage message.
             return startsWith(arguments, QStringLiteral("--print-weather"));
         },
         traced<printWeather>},
        {QStringLiteral("--render-panel FILE.png [--layout vertical|horizontal] [--width W] "
                        "[--height H] [--appearance light|dark]"),
         QStringLiteral("Render the panel over live data to a PNG file, without a display."),
         [](const QStringList& arguments) {
             return startsWith(arguments, QStringLiteral("--render-panel"));
         },
         traced<renderPanel>},
        {QStringLiteral("--render-settings FILE.png --appearance light|dark"),
         QStringLiteral("Render the settings window to a PNG file."),
         [](const QStringList& arguments) {
             return startsWith(arguments, QStringLiteral("--render-settings"));
         },
         renderSettings},
    };
    return all;
}

const Mode* modeFor(const QStringList& arguments) {
    for (const Mode& mode : modes())
        if (mode.accepts(arguments))
            return &mode;
    // Also reached for an empty list, which none of the entries accept.
    return nullptr;
}
} // namespace

std::optional<int> CommandLine::run(const QStringList& arguments) {
    if (const Mode* mode = modeFor(arguments))
        return mode->run(arguments);
    return std::nullopt;
}

bool CommandLine::selectsMode(const QStringList& arguments) {
    return modeFor(arguments) != nullptr;
}

QString CommandLine::help() {
    QString text = QStringLiteral("Usage: vantorel [MODE]\n\n"
                                  "Without arguments Vantorel starts, or asks the copy already "
                                  "running to show its panel.\nWith --settings it opens the "
                                  "settings window instead.\nAny arguments other than the forms "
                                  "below also start it.\n\n");
    // Both strings go in through a single arg() call, so a "%1" inside a form or summary would be
    // printed as it stands and not be replaced in turn.
    for (const Mode& mode : modes())
        text += QStringLiteral("  %1\n      %2\n").arg(mode.form, mode.summary);
    return text;
}

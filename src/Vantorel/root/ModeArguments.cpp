/*
 * Parses and checks the program's arguments against one table of options, from which the help text
 * is built too. parse() registers the table with QCommandLineParser, finds the option that selects
 * the mode, checks that the others go with it, and leaves their values to values(). A refusal
 * travels back as the QString of the variant, without being printed; parseFor() and refuse() are
 * what write it to standard error. The remaining functions give the modes a common application
 * object and common output.
 */
#include "ModeArguments.h"

#include <QCommandLineParser>
#include <QList>

#include <algorithm>
#include <cstdio>

namespace {
using ModeArguments::Mode;

// One row of the table, filled by position in options(), so the order of the fields matters. A row
// either selects a mode and leaves `within` empty, or selects none and lists the modes it goes
// with.
struct Option {
    QStringList names;
    // Empty for a switch.
    QString valueName;
    // As --help shows it; empty for the internal ones it leaves out.
    QString form;
    QString summary;
    // The mode it selects; none for the options of a mode.
    std::optional<Mode> selects;
    // The modes an option of a mode goes with.
    QList<Mode> within;
};

// Built at the first call and constant afterwards, so parse() can keep pointers to its rows and
// compare them by address. The order of the rows is the order --help prints them in.
const QList<Option>& options() {
    static const QList<Option> all{
        {{"h", "help"}, {}, "-h, --help", "Show this text and exit.", Mode::help, {}},
        {{"v", "version"}, {}, "-v, --version", "Print the version and exit.", Mode::version, {}},
        {{"settings"},
         {},
         "--settings",
         "Start, or ask the running copy, with the settings window open.",
         Mode::settings,
         {}},
        {{"toggle"},
         {},
         "--toggle",
         "Open the running copy's panel, or close it when open; start one if none runs.",
         Mode::toggle,
         {}},
        {{"show"},
         {},
         "--show",
         "Open the running copy's panel; start one if none runs.",
         Mode::show,
         {}},
        {{"hide"}, {}, "--hide", "Close the running copy's panel.", Mode::hide, {}},
        {{"quit"}, {}, "--quit", "End the running copy.", Mode::quit, {}},
        {{"print-stats"},
         {},
         "--print-stats",
         "Print one JSON line of statistics a second, until interrupted.",
         Mode::printStats,
         {}},
        {{"print-now-playing"},
         {},
         "--print-now-playing",
         "Print one JSON line each time the playing track changes (null: nothing plays).",
         Mode::printNowPlaying,
         {}},
        {{"print-weather"},
         {},
         "--print-weather",
         "Fetch the weather once and print it as one JSON object.",
         Mode::printWeather,
         {}},
        {{"render-panel"},
         {},
         "--render-panel FILE.png",
         "Render the panel over live data to a PNG file, without a display.",
         Mode::renderPanel,
         {}},
        {{"render-settings"},
         {},
         "--render-settings FILE.png",
         "Render the settings window to a PNG file (needs --appearance).",
         Mode::renderSettings,
         {}},
        {{"count"},
         "N",
         "--count N",
         "With a --print mode but --print-weather: stop after N lines.",
         {},
         {Mode::printStats, Mode::printNowPlaying}},
        {{"layout"},
         "LAYOUT",
         "--layout vertical|horizontal",
         "With --render-panel: the layout, vertical unless given.",
         {},
         {Mode::renderPanel}},
        {{"width"},
         "W",
         "--width W",
         "With --render-panel: the width in pixels, 1 to 8192.",
         {},
         {Mode::renderPanel}},
        {{"height"},
         "H",
         "--height H",
         "With --render-panel: the height in pixels, 1 to 8192.",
         {},
         {Mode::renderPanel}},
        {{"appearance"},
         "LOOK",
         "--appearance light|dark",
         "With a --render mode: the appearance, else the desktop's.",
         {},
         {Mode::renderPanel, Mode::renderSettings}},
        // The storage reader's probe; the program's entry answers it before anything loads.
        {{"startup-capacity"}, {}, {}, {}, Mode::startupCapacity, {}},
    };
    return all;
}

// The name must be in the table, since the search result is dereferenced unchecked. parse() keeps
// to this by passing only names the parser recognised, and those were registered from the same
// rows. A short and a long name lead to one row: "h" and "help" both give the help option.
const Option& optionNamed(const QString& name) {
    return *std::find_if(options().begin(), options().end(),
                         [&](const Option& option) { return option.names.contains(name); });
}

// Relies on the long name standing last in `names`: {"h", "help"} is shown as "--help".
QString shown(const Option& option) {
    return QStringLiteral("--") + option.names.last();
}

// A side in pixels, or none for text that is no number or out of range. Fractions pass: "1.5"
// gives 1.5, while "0.5" and "8193" are refused.
std::optional<double> side(const QString& text) {
    bool ok = false;
    const double value = text.toDouble(&ok);
    // The range is tested in the positive and then negated because every comparison with NaN is
    // false; `value < 1 || value > largestSide` would let "nan" through.
    if (!ok || !(value >= 1 && value <= ModeArguments::largestSide))
        return std::nullopt;
    return value;
}

// False for `no`, true for `yes`, none for anything else. The match is exact, so "Dark" is not
// "dark".
std::optional<bool> choice(const QString& text, const QString& no, const QString& yes) {
    if (text == no)
        return false;
    if (text == yes)
        return true;
    return std::nullopt;
}

// The values of a parse whose options each belong to its mode.
std::variant<ModeArguments::Invocation, QString> values(const QCommandLineParser& parser,
                                                        Mode mode) {
    ModeArguments::Invocation invocation;
    invocation.mode = mode;
    const QStringList positional = parser.positionalArguments();
    if (mode == Mode::renderPanel || mode == Mode::renderSettings) {
        if (positional.isEmpty())
            return QStringLiteral("%1 needs the file to write")
                .arg(mode == Mode::renderPanel ? "--render-panel" : "--render-settings");
        invocation.file = positional.first();
    }
    // A render mode has taken one positional argument as its file, the other modes take none.
    // "--render-panel a.png b.png" has 2 where 1 is allowed, and the refusal names b.png.
    if (positional.size() > (invocation.file.isEmpty() ? 0 : 1))
        return QStringLiteral("unexpected argument '%1'").arg(positional.last());
    if (parser.isSet("count")) {
        bool ok = false;
        invocation.count = parser.value("count").toULongLong(&ok);
        // Text such as "2.5" or "-5" fails the conversion. Zero is refused as well, because the
        // print modes compare the count only after printing a line and so could not stop at none.
        if (!ok || *invocation.count == 0)
            return QStringLiteral("--count takes a whole number of lines, 1 or more");
    }
    if (parser.isSet("layout")) {
        invocation.horizontal = choice(parser.value("layout"), "vertical", "horizontal");
        if (!invocation.horizontal)
            return QStringLiteral("--layout is vertical or horizontal");
    }
    // Each name is paired with the address of its field, so that both sides share one check and
    // one message.
    for (const auto& [name, value] :
         {std::pair{"width", &invocation.width}, std::pair{"height", &invocation.height}}) {
        if (!parser.isSet(name))
            continue;
        *value = side(parser.value(name));
        if (!*value)
            return QStringLiteral("--width and --height are pixels from 1 to %1")
                .arg(ModeArguments::largestSide);
    }
    // --render-settings enters even without --appearance: the parser then answers an empty value,
    // which choice() refuses, and that makes the option compulsory there. For --render-panel it
    // stays optional, and `dark` is left without a value.
    if (parser.isSet("appearance") || mode == Mode::renderSettings) {
        invocation.dark = choice(parser.value("appearance"), "light", "dark");
        if (!invocation.dark)
            return QStringLiteral("--appearance is light or dark");
    }
    return invocation;
}
} // namespace

std::variant<ModeArguments::Invocation, QString>
ModeArguments::parse(const QStringList& arguments) {
    QCommandLineParser parser;
    // "-bogus" is one unknown option, not five.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // An empty value name makes the option a switch; any other makes the parser demand a value
    // after it.
    for (const Option& option : options())
        parser.addOption(QCommandLineOption(option.names, option.summary, option.valueName));
    // The parser skips the first entry as the program's path, which `arguments` lacks, so a name
    // is put in front. parse() is used rather than process(), which would print and exit by
    // itself. The full stop of Qt's messages is cut off to match the refusals written here.
    if (!parser.parse(QStringList{QStringLiteral("vantorel")} + arguments))
        return parser.errorText().chopped(parser.errorText().endsWith(u'.') ? 1 : 0);

    const Option* mode = nullptr;
    QList<const Option*> given;
    // The parser lists a name once for each time it was given, in the order of the command line,
    // which is what lets repeats be found here.
    for (const QString& name : parser.optionNames()) {
        const Option& option = optionNamed(name);
        // Rows are compared, not names, so "-h --help" counts as a repeat too.
        if (given.contains(&option))
            return QStringLiteral("%1 is given twice").arg(shown(option));
        given.append(&option);
        if (!option.selects)
            continue;
        // The later mode is the one named: "--hide --quit" answers that --quit goes with no other
        // mode.
        if (mode)
            return QStringLiteral("%1 goes with no other mode").arg(shown(option));
        mode = &option;
    }
    const Mode chosen = mode ? *mode->selects : Mode::application;
    // Checked in a second pass because a mode may follow its options: "--count 3 --print-stats" is
    // accepted. "--count 3" alone leaves the mode at `application`, which its row does not list,
    // and is refused as not going with a plain start.
    for (const Option* option : std::as_const(given)) {
        if (!option->selects && !option->within.contains(chosen))
            return QStringLiteral("%1 does not go with %2")
                .arg(shown(*option), mode ? shown(*mode) : QStringLiteral("a plain start"));
    }
    return values(parser, chosen);
}

// For the mode functions, which take raw arguments and parse them again even when
// CommandLine::run() has chosen them. The mode is compared as well, so a function called directly
// with another mode's arguments refuses them.
std::optional<ModeArguments::Invocation> ModeArguments::parseFor(const QStringList& arguments,
                                                                 Mode mode) {
    auto parsed = parse(arguments);
    if (const auto* reason = std::get_if<QString>(&parsed)) {
        refuse(*reason);
        return std::nullopt;
    }
    if (std::get<Invocation>(parsed).mode != mode) {
        refuse(QStringLiteral("these arguments are for another mode"));
        return std::nullopt;
    }
    return std::get<Invocation>(parsed);
}

// The synopsis must stay whole on the first line, since help() takes just that line.
QString ModeArguments::usage() {
    return QStringLiteral(
        "Usage: vantorel [--toggle | --show | --hide | --settings | --quit | MODE [OPTION]... "
        "[FILE.png]]\nRun 'vantorel --help' for the modes and their options.\n");
}

QString ModeArguments::help() {
    // Measured over both groups of options, so that the summaries line up in one column throughout
    // the text.
    qsizetype widest = 0;
    for (const Option& option : options())
        widest = std::max(widest, option.form.size());
    // Section 0 is the synopsis without the second line of usage(), which only points to --help.
    QString text = (usage().section(u'\n', 0, 0) +
                    QStringLiteral("\n\n"
                                   "Without arguments Vantorel starts, or asks the copy already "
                                   "running to show its panel.\n\n"));
    for (const Option& option : options()) {
        // An empty form keeps an internal mode out of the list. The options of the modes below
        // need no such test, as each of their rows has a form.
        if (option.selects && !option.form.isEmpty())
            text +=
                QStringLiteral("  %1  %2\n").arg(option.form.leftJustified(widest), option.summary);
    }
    text += QStringLiteral("\nOptions of the modes:\n");
    for (const Option& option : options()) {
        if (!option.selects)
            text +=
                QStringLiteral("  %1  %2\n").arg(option.form.leftJustified(widest), option.summary);
    }
    return text;
}

// The status is returned so that a caller can refuse and leave in one statement.
int ModeArguments::refuse(const QString& reason) {
    std::fprintf(stderr, "vantorel: %s\n%s", qUtf8Printable(reason), qUtf8Printable(usage()));
    return 2;
}

// The caller owns the object through its optional and must keep that alive while the mode runs.
// When an application exists already the optional stays empty, so the mode's end does not destroy
// it.
void ModeArguments::ensureApplication(std::optional<QCoreApplication>& application) {
    // Static because QCoreApplication keeps a reference to argc and uses argv for as long as it
    // lives, which is beyond this call.
    static int argc = 1;
    static char name[] = "vantorel";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        application.emplace(argc, argv);
}

void ModeArguments::printLine(const QByteArray& line) {
    std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
    std::fputc('\n', stdout);
    // Standard output into a pipe is buffered in blocks, so without the flush a reader would see
    // nothing until a block is full.
    std::fflush(stdout);
}

// For failures after the arguments were accepted: the status is that of refuse(), but the usage is
// left out, as it would not help.
int ModeArguments::fail(const QString& message) {
    std::fprintf(stderr, "vantorel: %s\n", qUtf8Printable(message));
    return 2;
}

// Reads the file's current error, so call it before another operation on the file changes that.
QString ModeArguments::notWritten(const QFileDevice& file) {
    return QStringLiteral("could not write %1: %2").arg(file.fileName(), file.errorString());
}

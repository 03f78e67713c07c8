#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QFileDevice>
#include <QStringList>

#include <optional>
#include <variant>

// What the command-line modes share: the one parser of the program's arguments, the application
// object they make when there is none, their output lines and their failures.
namespace ModeArguments {

// What one launch asks for. `application` starts the program or asks the running copy to show its
// panel; `settings`, `toggle` and `show` ask the running copy or start one; `hide` and `quit` only
// ask the running copy.
enum class Mode {
    application,
    settings,
    toggle,
    show,
    hide,
    quit,
    help,
    version,
    startupCapacity,
    printStats,
    printNowPlaying,
    printWeather,
    renderPanel,
    renderSettings,
};

// The largest side --render-panel paints: 8192² pixels of ARGB are 256 MiB.
constexpr double largestSide = 8192;

// A launch's arguments, checked: every option belongs to the mode, every value is in range.
struct Invocation {
    Mode mode = Mode::application;
    // --count; none meaning "until interrupted".
    std::optional<quint64> count;
    // The PNG a render mode writes.
    QString file;
    // --layout vertical|horizontal; none when not given.
    std::optional<bool> horizontal;
    std::optional<double> width;
    std::optional<double> height;
    // --appearance light|dark; none when not given.
    std::optional<bool> dark;
};

// The invocation `arguments` (without the program path) ask for, or why no mode accepts them.
std::variant<Invocation, QString> parse(const QStringList& arguments);

// The invocation when it is of `mode`; otherwise none, after printing the reason and the usage to
// standard error, for the mode's exit status 2.
std::optional<Invocation> parseFor(const QStringList& arguments, Mode mode);

// The one-line synopsis, and the text --help prints.
QString usage();
QString help();

// Writes "vantorel: <reason>" and the usage to standard error; answers the exit status 2.
int refuse(const QString& reason);

// A core application object for the mode unless one exists already.
void ensureApplication(std::optional<QCoreApplication>& application);

// Writes one line to standard output at once, for readers that follow the output live.
void printLine(const QByteArray& line);

// "could not write FILE: <the reason>".
QString notWritten(const QFileDevice& file);

// Writes "vantorel: <message>" to standard error and answers the exit status of a failed mode.
int fail(const QString& message);

} // namespace ModeArguments

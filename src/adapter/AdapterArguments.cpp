/*
 * Turns the words after the program name into stream or send arguments, or into nothing when they
 * fit neither form.
 */
#include "AdapterArguments.h"

namespace {

std::optional<AdapterArguments> parseStream(const QStringList& options) {
    StreamArguments stream;
    const QString debounce = QStringLiteral("--debounce=");
    for (const QString& option : options) {
        if (option == QStringLiteral("--no-diff") || option == QStringLiteral("--micros"))
            continue;
        if (!option.startsWith(debounce))
            return std::nullopt;
        bool valid = false;
        // Text such as "10ms" or an empty value clears `valid` and is refused, while 0 passes.
        // When the option is repeated, the last one counts.
        stream.debounceMs = option.mid(debounce.size()).toInt(&valid);
        if (!valid || stream.debounceMs < 0)
            return std::nullopt;
    }
    return stream;
}

} // namespace

std::optional<AdapterArguments> parseAdapterArguments(const QStringList& arguments) {
    if (arguments.isEmpty())
        return std::nullopt;
    if (arguments.constFirst() == QStringLiteral("stream"))
        return parseStream(arguments.mid(1));
    // "send 4" gives command 4; "send" and "send 4 5" give nothing.
    if (arguments.constFirst() == QStringLiteral("send") && arguments.size() == 2) {
        bool valid = false;
        const int command = arguments.at(1).toInt(&valid);
        if (valid)
            return SendArguments{command};
    }
    return std::nullopt;
}

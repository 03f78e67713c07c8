#pragma once

#include <QStringList>

#include <optional>
#include <variant>

// `stream [--no-diff] [--debounce=MS] [--micros]`: every event carries the whole track, with its
// times in microseconds, so the two flags only confirm what the stream does anyway.
struct StreamArguments {
    int debounceMs = 100;
};

// `send N`: N is the command number; whether it is known is for the sender to say.
struct SendArguments {
    int command = 0;
};

using AdapterArguments = std::variant<StreamArguments, SendArguments>;

// The arguments after the program name; none when they are not one of the two forms.
std::optional<AdapterArguments> parseAdapterArguments(const QStringList& arguments);

inline const char* adapterUsage =
    "usage: vantorel-nowplaying-adapter stream [--no-diff] [--debounce=MS] [--micros] | send N";

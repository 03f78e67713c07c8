#pragma once

#include <QStringList>

// `vantorel --print-weather`: one fetch as the open Weather module makes it (location or the
// place chosen in Settings, place name, forecast), falling back to the cached forecast when it
// fails. Prints one JSON object: "snapshot" (the cache format, null without one), "failure"
// (null, "locationOff", "locationUndecided" or "unavailable") and "fresh". Claims no lock and
// writes no file. Returns 0 for a fresh snapshot, 1 otherwise, 2 for a usage error.
int printWeather(const QStringList& arguments);

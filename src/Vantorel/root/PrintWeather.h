#pragma once

#include <QStringList>

// `vantorel --print-weather`: one refresh as the open Weather module does it (location or the
// place chosen in Settings, place name, forecast), falling back to the cache when the service
// cannot be reached. Prints one JSON object: the snapshot's fields (the cache format, null
// without a snapshot), "failure" (null, "locationOff", "locationUndecided" or "unavailable") and
// "fresh". Claims no lock and writes no setting; a fresh snapshot is cached. Returns 0 for a fresh
// snapshot, 1 otherwise, 2 for a usage error.
int printWeather(const QStringList& arguments);

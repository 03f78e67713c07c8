#pragma once

#include <QString>

// On Linux the package manager updates the program, so there is no updater to drive: automatic
// checks read off and "Check for Updates…" has nothing to ask.
class Updates {
public:
    static inline const QString note =
        QStringLiteral("Updates arrive through your system's package manager.");

    // Whether an updater exists at all.
    bool hasController() const { return false; }
};

#pragma once

#include "PlatformLayer.h"

#include "LoginItem.h"

// Opening at login: an XDG autostart entry that starts this executable. "Requires approval" has
// no counterpart on Linux, so the status is only ever registered or not.
class AutostartEntry : public LoginItem {
public:
    // `folder` is the autostart folder, `executable` the program it should start.
    AutostartEntry(QString folder, QString executable);
    // $XDG_CONFIG_HOME/autostart starting this process's executable.
    static AutostartEntry standard();

    QString filePath() const;
    // Enabled when the entry exists, starts `executable` and is not hidden.
    Status status() const override;
    // Both return the reason on failure.
    std::optional<QString> registerItem() const override;
    std::optional<QString> unregisterItem() const override;

private:
    QString m_folder;
    QString m_executable;
};

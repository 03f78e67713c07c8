#pragma once

#include <QString>

#include <optional>

// Opening at login: an XDG autostart entry that starts this executable. "Requires approval" has
// no counterpart on Linux, so the status is only ever registered or not.
class LoginItem {
public:
    enum class Status { notRegistered, enabled, requiresApproval, notFound };

    // `folder` is the autostart folder, `executable` the program it should start.
    LoginItem(QString folder, QString executable);
    // $XDG_CONFIG_HOME/autostart starting this process's executable.
    static LoginItem standard();

    QString filePath() const;
    // Enabled when the entry exists, starts `executable` and is not hidden.
    Status status() const;
    // Both return the reason on failure.
    std::optional<QString> registerItem() const;
    std::optional<QString> unregisterItem() const;

private:
    QString m_folder;
    QString m_executable;
};

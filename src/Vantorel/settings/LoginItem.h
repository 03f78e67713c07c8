#pragma once

#include <QString>

#include <optional>

// Whether the program starts when the user logs in.
class LoginItem {
public:
    enum class Status { notRegistered, enabled, requiresApproval, notFound };

    virtual ~LoginItem() = default;
    virtual Status status() const = 0;
    // Both return the reason on failure.
    virtual std::optional<QString> registerItem() const = 0;
    virtual std::optional<QString> unregisterItem() const = 0;
};

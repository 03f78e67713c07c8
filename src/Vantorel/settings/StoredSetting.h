#pragma once

#include "UserDefaults.h"

#include <functional>
#include <optional>
#include <utility>

// How a setting is kept in the user defaults. Reading gives the default for an absent value and
// for one of the wrong JSON type, so a damaged key costs only its own setting.
template <class T> struct StoredForm {
    std::function<T(const UserDefaults&)> read;
    std::function<void(const T&, UserDefaults&)> write;
};

namespace StoredForms {

// Only a real Boolean counts.
inline StoredForm<bool> boolean(const QString& key, bool fallback) {
    return {[key, fallback](const UserDefaults& defaults) {
                const QJsonValue value = defaults.value(key);
                return value.isBool() ? value.toBool() : fallback;
            },
            [key](bool value, UserDefaults& defaults) { defaults.setValue(key, value); }};
}

// A choice stored as its raw value; `saved` turns a missing or unknown string into the default.
template <class E>
StoredForm<E> named(const QString& key, E (*saved)(const std::optional<QString>&),
                    QString (*rawValue)(E)) {
    return {[key, saved](const UserDefaults& defaults) {
                const QJsonValue value = defaults.value(key);
                return saved(value.isString() ? std::optional<QString>(value.toString())
                                              : std::nullopt);
            },
            [key, rawValue](E value, UserDefaults& defaults) {
                defaults.setValue(key, rawValue(value));
            }};
}

} // namespace StoredForms

// One user setting: read from the defaults once, written back on every assignment (an equal value
// too, so the file holds what was last chosen), announced through the owner's signal only when
// the value changed. Main thread only.
template <class T> class StoredSetting {
public:
    template <class Owner>
    StoredSetting(UserDefaults& defaults, StoredForm<T> form, Owner* owner,
                  void (Owner::*changed)())
        : m_defaults(defaults)
        , m_write(std::move(form.write))
        , m_changed([owner, changed] { (owner->*changed)(); })
        , m_value(form.read(defaults)) {}

    const T& value() const { return m_value; }

    void assign(const T& value) {
        const bool changed = value != m_value;
        m_value = value;
        m_write(value, m_defaults);
        if (changed)
            m_changed();
    }

    // Takes `value` for this run without storing it, for a setting another part stores.
    void mirror(const T& value) {
        if (value == m_value)
            return;
        m_value = value;
        m_changed();
    }

private:
    UserDefaults& m_defaults;
    std::function<void(const T&, UserDefaults&)> m_write;
    std::function<void()> m_changed;
    T m_value;
};

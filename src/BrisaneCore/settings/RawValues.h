#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <array>
#include <cstddef>
#include <optional>

// The identifiers an enumeration's cases are stored and sent as, with whatever else belongs to
// each case (a title, a symbol, colours). Settings files and caches hold the identifiers, so one
// never changes once released. `Entry` is an aggregate whose members `value` and `id` are the case
// and its identifier; made by `rawValues`, the table lists its entries in the order of the cases,
// which the compiler checks.
template <class Entry, std::size_t N> class RawValues {
public:
    using Enum = decltype(Entry::value);

    consteval explicit RawValues(const Entry (&entries)[N]) {
        for (std::size_t index = 0; index < N; ++index) {
            if (static_cast<std::size_t>(entries[index].value) != index)
                throw "entries out of the order of their cases";
            m_entries[index] = entries[index];
        }
    }

    constexpr const Entry& operator[](Enum value) const {
        return m_entries[static_cast<std::size_t>(value)];
    }

    QString id(Enum value) const { return QString::fromLatin1((*this)[value].id); }

    // Exact match, letter case included.
    std::optional<Enum> from(QStringView id) const {
        for (const Entry& entry : m_entries) {
            if (id == QLatin1StringView(entry.id))
                return entry.value;
        }
        return std::nullopt;
    }

    // Every case, in order.
    QList<Enum> cases() const {
        QList<Enum> all;
        all.reserve(qsizetype(N));
        for (const Entry& entry : m_entries)
            all.append(entry.value);
        return all;
    }

private:
    std::array<Entry, N> m_entries{};
};

// `rawValues<Entry>({{case, "id", ...}, ...})`, the count taken from the list.
template <class Entry, std::size_t N>
consteval RawValues<Entry, N> rawValues(const Entry (&entries)[N]) {
    return RawValues<Entry, N>(entries);
}

// A case with its identifier alone.
template <class Enum> struct RawValue {
    Enum value;
    const char* id;
};

// A case with its identifier and the title Settings shows for it.
template <class Enum> struct TitledRawValue {
    Enum value;
    const char* id;
    const char* title;
};

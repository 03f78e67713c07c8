#pragma once

#include <QByteArrayView>
#include <QList>
#include <QStringView>
#include <QtNumeric>

#include <cstring>
#include <optional>

// The pieces of the kernel's and the processes' texts, mount tables and desktop entries: lines,
// blank-separated words, separated parts, plain decimal numbers and "1234 kB" sizes. A field that
// is not what it should be gives none rather than a wrong number.
namespace TextFields {

// Spaces and tabs: what these texts pad their fields with.
inline bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

inline bool isBlank(QChar c) {
    return c == u' ' || c == u'\t';
}

// `text` without the blanks around it; unlike Qt's trimmed(), line breaks stay.
template <class View> View trimmedBlanks(View text) {
    qsizetype begin = 0, end = text.size();
    while (begin != end && isBlank(text[begin]))
        ++begin;
    while (end != begin && isBlank(text[end - 1]))
        --end;
    return text.sliced(begin, end - begin);
}

inline char16_t codeOf(char c) {
    return char16_t(uchar(c));
}

inline char16_t codeOf(QChar c) {
    return c.unicode();
}

// A plain decimal count: ASCII digits only, without sign or blanks. None when empty or beyond
// what `Number` holds.
template <class Number = quint64, class View> std::optional<Number> decimal(View digits) {
    if (digits.isEmpty())
        return std::nullopt;
    Number value = 0;
    for (const auto c : digits) {
        const char16_t code = codeOf(c);
        if (code < u'0' || code > u'9' || qMulOverflow(value, Number(10), &value) ||
            qAddOverflow(value, Number(code - u'0'), &value))
            return std::nullopt;
    }
    return value;
}

// The parts between the separators, empty ones included: "a,,b" gives "a", "", "b"; an empty
// text gives one empty part.
QList<QByteArrayView> split(QByteArrayView text, char separator);

// One line of a text. A line without its newline was cut short by a partial read, so numbers on
// it may be missing digits.
struct Line {
    QByteArrayView text;
    bool complete = false;
};

// The lines of a text, walked in place. Inline, as are the words below: these texts are parsed
// every second, some for every process.
class Lines {
public:
    explicit Lines(QByteArrayView text)
        : m_rest(text) {}

    // False once no text is left; a final newline ends the last line rather than starting one.
    bool next(Line& line) {
        if (m_rest.isEmpty())
            return false;
        const void* newline = std::memchr(m_rest.data(), '\n', size_t(m_rest.size()));
        if (!newline) {
            line = {m_rest, false};
            m_rest = {};
            return true;
        }
        const qsizetype length = static_cast<const char*>(newline) - m_rest.data();
        line = {m_rest.first(length), true};
        m_rest = m_rest.sliced(length + 1);
        return true;
    }

private:
    QByteArrayView m_rest;
};

// The blank-separated words of a line, walked in place.
class Words {
public:
    explicit Words(QByteArrayView line)
        : m_rest(line) {}

    // Empty when the line has no more words.
    QByteArrayView next() {
        const char* p = m_rest.data();
        const char* const end = p + m_rest.size();
        while (p != end && isBlank(*p))
            ++p;
        const char* const start = p;
        while (p != end && !isBlank(*p))
            ++p;
        m_rest = QByteArrayView(p, end);
        return QByteArrayView(start, p);
    }

private:
    QByteArrayView m_rest;
};

// "<blanks>1234 kB<blanks>", blanks also between the number and the unit: the count of
// kibibytes; none for another unit, a missing one or anything after it.
std::optional<quint64> kibibyteCount(QByteArrayView field);

// A count of kibibytes in bytes; none beyond 64 bits.
std::optional<quint64> bytesFromKibibytes(std::optional<quint64> count);

// "<blanks>1234 kB<blanks>" in bytes.
std::optional<quint64> kibibytes(QByteArrayView field);

} // namespace TextFields

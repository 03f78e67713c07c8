/*
 * Cuts text into parts and reads sizes given in kB, with each reader built on the stricter one
 * before it.
 */
#include "TextFields.h"

namespace TextFields {

// The parts are views into `text`, valid only while its bytes are.
QList<QByteArrayView> split(QByteArrayView text, char separator) {
    QList<QByteArrayView> parts;
    qsizetype start = 0;
    for (qsizetype found = text.indexOf(separator); found >= 0;
         start = found + 1, found = text.indexOf(separator, start))
        parts.append(text.sliced(start, found - start));
    parts.append(text.sliced(start));
    return parts;
}

std::optional<quint64> kibibyteCount(QByteArrayView field) {
    Words words(field);
    const std::optional<quint64> count = decimal(words.next());
    // A missing number is an empty word, which `decimal` refuses.
    if (!count || words.next() != "kB" || !words.next().isEmpty())
        return std::nullopt;
    return count;
}

std::optional<quint64> bytesFromKibibytes(std::optional<quint64> count) {
    quint64 bytes = 0;
    // Counts from 2^54 on overflow, as 2^54 * 1024 is 2^64.
    if (!count || qMulOverflow(*count, quint64(1024), &bytes))
        return std::nullopt;
    return bytes;
}

std::optional<quint64> kibibytes(QByteArrayView field) {
    return bytesFromKibibytes(kibibyteCount(field));
}

} // namespace TextFields

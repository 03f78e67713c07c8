#pragma once

#include <QByteArray>
#include <QVariant>

#include <optional>

namespace PropertyList {

// Reads an XML property list into QVariant values: dictionaries as QVariantMap, arrays as
// QVariantList, strings as QString, numbers as bool, qulonglong, qlonglong or double. Dates, data
// and unknown elements become invalid QVariants, so a lookup of them reads as missing. Refuses
// (gives none) a document that is malformed, cut short, nested too deeply or declares entities;
// entities are refused before anything could expand.
std::optional<QVariant> read(const QByteArray& data);

} // namespace PropertyList

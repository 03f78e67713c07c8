#include "FuzzCheck.h"
#include "PropertyList.h"

namespace {

// Every value read is one of the types the reader documents, or invalid for what it skips.
void checkValue(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::QVariantMap:
        for (const QVariant& item : value.toMap())
            checkValue(item);
        break;
    case QMetaType::QVariantList:
        for (const QVariant& item : value.toList())
            checkValue(item);
        break;
    case QMetaType::UnknownType:
    case QMetaType::QString:
    case QMetaType::Bool:
    case QMetaType::ULongLong:
    case QMetaType::LongLong:
    case QMetaType::Double:
        break;
    default:
        FUZZ_REQUIRE(!"a value of an undocumented type");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (const std::optional<QVariant> value =
            PropertyList::read(fuzzInput(data, size).toByteArray()))
        checkValue(*value);
    return 0;
}

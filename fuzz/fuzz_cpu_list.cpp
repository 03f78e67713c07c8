#include "FuzzCheck.h"
#include "ProcessorClusters.h"

#include <QByteArrayList>

// A processor list read back in the kernel's own form, one index per item, gives the same list.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::optional<QList<int>> list = ProcessorClusters::parseList(fuzzInput(data, size));
    if (!list)
        return 0;
    QByteArrayList items;
    for (const int index : *list) {
        FUZZ_REQUIRE(index >= 0);
        items.append(QByteArray::number(index));
    }
    FUZZ_REQUIRE(ProcessorClusters::parseList(items.join(',') + '\n') == list);
    return 0;
}

#include "FuzzCheck.h"
#include "KernelText.h"

// Every processor line formatted back, with the summed fields in their first slot, reads again as
// the same ticks.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::optional<QList<CPUTicks>> ticks = KernelText::processorTicks(fuzzInput(data, size));
    if (!ticks)
        return 0;
    FUZZ_REQUIRE(!ticks->isEmpty());
    QByteArray text = "cpu  0 0 0 0 0 0 0 0 0 0\n";
    for (qsizetype index = 0; index < ticks->size(); ++index) {
        const CPUTicks& t = ticks->at(index);
        text += "cpu" + QByteArray::number(index) + ' ' + QByteArray::number(t.user) + ' ' +
                QByteArray::number(t.nice) + ' ' + QByteArray::number(t.system) + ' ' +
                QByteArray::number(t.idle) + " 0 0 0 0 0 0\n";
    }
    text += "intr 0\n";
    FUZZ_REQUIRE(KernelText::processorTicks(text) == ticks);
    return 0;
}

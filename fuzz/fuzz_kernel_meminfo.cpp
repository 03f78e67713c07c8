#include "FuzzCheck.h"
#include "KernelText.h"

// The three readings of one text agree: the memory's total is the physical memory, and what is
// used never exceeds what there is.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArrayView text = fuzzInput(data, size);
    const std::optional<MemoryReading> memory = KernelText::memory(text);
    const std::optional<quint64> physical = KernelText::physicalMemory(text);
    KernelText::swapUsed(text);
    if (memory) {
        FUZZ_REQUIRE(physical && *physical == memory->total);
        FUZZ_REQUIRE(memory->used <= memory->total);
    }
    return 0;
}

#include "FuzzCheck.h"
#include "KernelText.h"

// A text without a "full" line reads as unavailable, however its "some" line reads.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArrayView text = fuzzInput(data, size);
    const MemoryPressure pressure = KernelText::memoryPressure(text);
    if (!text.startsWith("full ") && !text.contains("\nfull "))
        FUZZ_REQUIRE(pressure == MemoryPressure::unavailable);
    return 0;
}

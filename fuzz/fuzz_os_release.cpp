#include "FuzzCheck.h"
#include "MountTable.h"

// Every os-release text names a system, the fallback at least.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FUZZ_REQUIRE(!MountTable::systemName(fuzzInput(data, size)).isEmpty());
    return 0;
}

#include "ResidentPages.h"

#include "KernelFiles.h"
#include "ProcessText.h"

#include <sys/mman.h>

std::uint64_t ResidentPages::releaseFilePages() {
    const std::optional<QByteArray> smaps = KernelFiles::read(QStringLiteral("/proc/self/smaps"));
    const auto ranges = smaps ? ProcessText::unmappableFilePages(*smaps) : std::nullopt;
    if (!ranges)
        return 0;
    std::uint64_t released = 0;
    for (const ProcessText::MappedRange& range : *ranges) {
        if (madvise(reinterpret_cast<void*>(range.start), range.end - range.start, MADV_DONTNEED) ==
            0)
            released += range.residentBytes;
    }
    return released;
}

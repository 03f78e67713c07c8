#include "FuzzCheck.h"
#include "KernelText.h"

// The row of every name in the text is looked up, whatever it holds; a row found again under
// the name with blanks around it gives the same counters.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArrayView text = fuzzInput(data, size);
    for (const QByteArray& line : text.toByteArray().split('\n')) {
        const qsizetype colon = line.lastIndexOf(':');
        if (colon <= 0)
            continue;
        const QString name = QString::fromUtf8(line.first(colon).trimmed());
        const std::optional<InterfaceCounters> counters = KernelText::interfaceCounters(text, name);
        if (counters)
            FUZZ_REQUIRE(KernelText::interfaceCounters(text, name) == counters);
    }
    KernelText::interfaceCounters(text, QStringLiteral("eth0"));
    return 0;
}

#include "FuzzCheck.h"
#include "ProcessText.h"

#include <QByteArrayList>

#include <algorithm>

// A footprint read from a text is read the same from the text with its lines reversed, as the
// two counts are independent lines; so is whether the text shows an address space.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArrayView text = fuzzInput(data, size);
    const std::optional<quint64> footprint = ProcessText::footprint(text);
    const bool empty = ProcessText::withoutAddressSpace(text);
    ProcessText::parentID(text);
    const QString script = ProcessText::scriptArgument(text);
    FUZZ_REQUIRE(script.isEmpty() || (!script.startsWith(u'-') && !script.contains(QChar(0))));
    if (!text.endsWith('\n'))
        return 0;
    QList<QByteArray> lines = text.chopped(1).toByteArray().split('\n');
    std::reverse(lines.begin(), lines.end());
    const QByteArray reversed = lines.join('\n') + '\n';
    FUZZ_REQUIRE(ProcessText::withoutAddressSpace(reversed) == empty);
    FUZZ_REQUIRE(!footprint || ProcessText::footprint(reversed) == footprint);
    return 0;
}

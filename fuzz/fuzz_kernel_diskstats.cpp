/*
 * Takes the disk names from the fuzzed text itself, so that diskTotals has rows to match, then
 * checks the identity it returns.
 */
#include "FuzzCheck.h"
#include "KernelText.h"

// The disks named in the text are summed; the identity names one device per disk.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArrayView text = fuzzInput(data, size);
    QStringList disks;
    for (const QByteArray& line : text.toByteArray().split('\n')) {
        const QList<QByteArray> words = line.simplified().split(' ');
        // Eight names at most, repeats included.
        if (words.size() > 2 && disks.size() < 8)
            disks.append(QString::fromUtf8(words[2]));
    }
    const std::optional<KernelText::DiskTotals> totals = KernelText::diskTotals(text, disks);
    if (!totals)
        return 0;
    FUZZ_REQUIRE(!disks.isEmpty());
    const QStringList identity = totals->identity.split(u',');
    // A name may occur on several rows: sda, sda, sdb must give two identity entries, not three.
    disks.removeDuplicates();
    FUZZ_REQUIRE(identity.size() == disks.size());
    for (const QString& device : identity)
        FUZZ_REQUIRE(device.count(u':') == 1);
    return 0;
}

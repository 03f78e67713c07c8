#include "BackupReading.h"
#include "FuzzCheck.h"

// The Déjà Dup settings listing, Back In Time's progress file and a lock file, each from the
// same bytes: a fraction stays within 0...1 and a lock's owner is a real process id.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArrayView text = fuzzInput(data, size);
    for (const bool owned : {false, true}) {
        if (const std::optional<BackupReading> reading = BackupReadings::dejaDup(text, owned))
            BackupFormat::status(*reading, 1'800'000'000, QLocale::c());
    }
    const BackupReading progress = BackupReadings::backInTime(true, text);
    FUZZ_REQUIRE(!progress.fraction || (*progress.fraction >= 0 && *progress.fraction <= 1));
    BackupFormat::bytes(progress, QLocale::c());
    BackupFormat::status(progress, 1'800'000'000, QLocale::c());
    if (const std::optional<qint64> owner = BackupReadings::lockOwner(text))
        FUZZ_REQUIRE(*owner > 0);
    return 0;
}

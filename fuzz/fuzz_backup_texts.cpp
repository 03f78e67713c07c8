#include "BackupReading.h"
#include "FuzzCheck.h"

// The Déjà Dup settings listing, Back In Time's progress file and settings, a snapshot's name, a
// lock file and a process's stat line, each from the same bytes: a snapshot folder is absolute, a
// fraction stays within 0...1, a lock's owner is a real process id and a walk up a process's
// parents ends, even when it is its own parent.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArrayView text = fuzzInput(data, size);
    for (const bool toolRunning : {false, true}) {
        if (const std::optional<BackupReading> reading = BackupReadings::dejaDup(text, toolRunning))
            BackupFormat::status(*reading, 1'800'000'000, QTimeZone::utc(), QLocale::c());
    }
    const BackupReading progress = BackupReadings::backInTime(true, text);
    FUZZ_REQUIRE(!progress.fraction || (*progress.fraction >= 0 && *progress.fraction <= 1));
    BackupFormat::bytes(progress, QLocale::c());
    BackupFormat::status(progress, 1'800'000'000, QTimeZone::utc(), QLocale::c());
    if (const std::optional<qint64> owner = BackupReadings::lockOwner(text))
        FUZZ_REQUIRE(*owner > 0);
    if (const std::optional<QString> folder =
            BackupReadings::backInTimeSnapshots(text, "pc", "ann"))
        FUZZ_REQUIRE(folder->startsWith(u'/'));
    BackupReadings::snapshotTime(QString::fromUtf8(text), QTimeZone::utc());
    if (const std::optional<BackupReadings::ProcessLink> link = BackupReadings::processLink(text)) {
        FUZZ_REQUIRE(link->parent >= 0);
        BackupReadings::backupToolRunsUnder(-1, {{link->parent, *link}});
    }
    return 0;
}

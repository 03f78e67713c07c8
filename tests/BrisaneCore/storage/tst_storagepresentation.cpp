/*
 * Checks how one StorageReadings snapshot becomes the texts and bar positions of a
 * StoragePresentation. Small builders make backup readings for the idle, failed and running cases;
 * a slot ending in _data fills a table, and the slot of the same name then runs once for each row,
 * feeding in the inputs and comparing the results. Volume rows go through volumeRows first and are
 * only carried along by the presentation. The locale, and for the backup table also the clock and
 * time zone, are handed in, so expected strings don't depend on the machine.
 */
#include "StoragePresentation.h"

#include <QtTest>

using OptionalRate = std::optional<ByteRate>;
using OptionalFraction = std::optional<double>;
using State = BackupReading::State;

// QTest data columns carry their values through Qt's metatype system, which is why the types used
// in addColumn are declared to it.
Q_DECLARE_METATYPE(QList<VolumeReading>)
Q_DECLARE_METATYPE(QList<VolumePresentation>)
Q_DECLARE_METATYPE(BackupReading)

namespace {

// Pinned so that the decimal points and AM/PM times in the expected strings hold whatever the
// system locale is.
const QLocale english(QLocale::English, QLocale::UnitedStates);
// Seconds since the epoch: 20,437 whole days plus 43,200 s, which is noon. Rows subtract seconds
// from it to place an event on the same or the previous day.
constexpr qint64 now = 1'765'800'000;

// Passing no time leaves the last backup unknown, which is not the same as never backed up; that
// needs neverBackedUp set as well.
BackupReading idle(std::optional<qint64> last, std::optional<QString> destination = std::nullopt) {
    BackupReading reading(State::idle, QStringLiteral("Déjà Dup"));
    reading.lastBackup = last;
    reading.destination = std::move(destination);
    return reading;
}

// Ran at `at` (none: unknown) and failed, after a good backup a day and a half before now.
BackupReading failedRun(std::optional<qint64> at) {
    // The good backup stays in the reading on purpose: a row fails if its age is shown in place of
    // the failure.
    BackupReading reading = idle(now - 36 * 3600, QStringLiteral("Local folder"));
    reading.lastRunFailed = true;
    reading.lastRun = at;
    return reading;
}

// Each argument can be missing on its own, so rows can combine a known total with an unknown
// copied amount and the like. The speed is the tool's own text, expected to appear as given.
BackupReading running(OptionalFraction fraction, std::optional<quint64> copied = std::nullopt,
                      std::optional<quint64> total = std::nullopt,
                      std::optional<QString> speed = std::nullopt) {
    BackupReading reading(State::running, QStringLiteral("borgmatic"));
    reading.fraction = fraction;
    reading.copied = copied;
    reading.total = total;
    reading.speed = std::move(speed);
    return reading;
}

} // namespace

class TestStoragePresentation : public QObject {
    Q_OBJECT

private slots:
    void firstTickWithoutReadingsShowsTheEmptyValue() {
        StorageReadings readings;
        readings.initial = true;
        // A default-constructed presentation doubles as the view before any data, so the initial
        // flag alone must not produce texts or bars that differ from it.
        QCOMPARE(StoragePresentation(readings, english), StoragePresentation());
    }

    void volumes_data() {
        QTest::addColumn<QList<VolumeReading>>("volumes");
        QTest::addColumn<QList<VolumePresentation>>("expected");
        QTest::newRow("none") << QList<VolumeReading>() << QList<VolumePresentation>();
        // The bar shows the used share in steps of 1/512: 190 of 250 GB is 0.76, times 512 is
        // 389.12, rounded to 389. An unknown free amount leaves the bar empty, even though the
        // total is known.
        QTest::newRow("measured and unreadable, in order")
            << QList<VolumeReading>{{"root", "Debian GNU/Linux", 60'000'000'000, 250'000'000'000},
                                    {"/srv/nas", "nas", std::nullopt, 4'000'000'000'000}}
            << QList<VolumePresentation>{
                   {"root", "Debian GNU/Linux", "60 GB free of 250 GB", 389 / 512.0},
                   {"/srv/nas", "nas", "Unavailable", 0}};
        // The text and the bar round separately: one byte reads as 0 MB, yet the bar is full
        // because none of that byte is free.
        QTest::newRow("full") << QList<VolumeReading>{{"usb", "Stick", 0, 1}}
                              << QList<VolumePresentation>{
                                     {"usb", "Stick", "0 MB free of 0 MB", 1}};
        // The unit is picked for each number, so one line can mix MB and GB. 180 of 300 MB used is
        // 307.2 steps, hence 307; the last volume comes to 511.59 steps and rounds up to a full
        // bar despite its 400 MB free.
        QTest::newRow("small volumes in megabytes")
            << QList<VolumeReading>{{"boot", "BOOT", 0, 64'000'000},
                                    {"stick", "Stick", 120'000'000, 300'000'000},
                                    {"root", "Debian", 400'000'000, 500'000'000'000}}
            << QList<VolumePresentation>{{"boot", "BOOT", "0 MB free of 64 MB", 1},
                                         {"stick", "Stick", "120 MB free of 300 MB", 307 / 512.0},
                                         {"root", "Debian", "400 MB free of 500 GB", 1}};
    }
    void volumes() {
        QFETCH(QList<VolumeReading>, volumes);
        QFETCH(QList<VolumePresentation>, expected);
        QCOMPARE(StoragePresentation::volumeRows(volumes, english), expected);
        // The rows pass through the tick's presentation unchanged.
        StorageReadings readings;
        readings.volumes = expected;
        QCOMPARE(StoragePresentation(readings, english).volumes, expected);
    }

    // A missing rate has three readings: a dash on the first sample, zero when the counters can be
    // read but give no rate yet, and "Unavailable" when they can't be read. The bar stays empty in
    // all three.
    void diskRates_data() {
        QTest::addColumn<OptionalRate>("rate");
        QTest::addColumn<bool>("initial");
        QTest::addColumn<bool>("available");
        QTest::addColumn<double>("scale");
        QTest::addColumn<QString>("read");
        QTest::addColumn<QString>("write");
        QTest::addColumn<QList<double>>("bar");
        QTest::newRow("first sample") << OptionalRate() << true << true << 1e7 << "—"
                                      << "—" << QList<double>{0, 0};
        QTest::newRow("no rate yet from readable counters")
            << OptionalRate() << false << true << 1e7 << "0 KB/s"
            << "0 KB/s" << QList<double>{0, 0};
        QTest::newRow("counters unreadable")
            << OptionalRate() << false << false << 1e7 << "Unavailable"
            << "Unavailable" << QList<double>{0, 0};
        // The scale is the rate that fills a bar: 5 MB/s of 20 MB/s gives 0.25, while 25 MB/s
        // would give 1.25 and is held at 1. The text still shows the full 25.0 MB/s.
        QTest::newRow("reads against the peak, writes capped at the top")
            << OptionalRate(ByteRate{5'000'000, 25'000'000}) << false << true << 2e7 << "5.0 MB/s"
            << "25.0 MB/s" << QList<double>{0.25, 1};
        QTest::newRow("idle disks")
            << OptionalRate(ByteRate{0, 0}) << false << true << 1e7 << "0 KB/s"
            << "0 KB/s" << QList<double>{0, 0};
        // Rates of 1.5 and 0.4 steps round to 2 and 0, so a slow but nonzero rate can have text
        // and no bar.
        QTest::newRow("bars in steps of 1/512")
            << OptionalRate(ByteRate{1.5 * 1e7 / 512, 0.4 * 1e7 / 512}) << false << true << 1e7
            << "29.3 KB/s"
            << "7.8 KB/s" << QList<double>{2 / 512.0, 0};
    }
    void diskRates() {
        QFETCH(OptionalRate, rate);
        QFETCH(bool, initial);
        QFETCH(bool, available);
        QFETCH(double, scale);
        StorageReadings readings;
        readings.rate = rate;
        readings.initial = initial;
        readings.countersAvailable = available;
        readings.scale = scale;
        const StoragePresentation presentation(readings, english);
        // QTEST fetches the expected value from the named column itself, so these names must match
        // the ones in diskRates_data.
        QTEST(presentation.read, "read");
        QTEST(presentation.write, "write");
        QTEST(presentation.bar, "bar");
    }

    void backup_data() {
        QTest::addColumn<BackupReading>("reading");
        QTest::addColumn<QString>("text");
        QTest::addColumn<OptionalFraction>("progress");
        QTest::addColumn<QString>("bytes");
        QTest::addColumn<QString>("destination");
        QTest::newRow("no tool set up: the block is hidden")
            << BackupReading() << "" << OptionalFraction() << ""
            << "";
        // The age is 7,205 s; the 5 s past two hours are dropped.
        QTest::newRow("idle, with where to") << idle(now - 2 * 3600 - 5, "Local folder")
                                             << "Last backup 2 h ago" << OptionalFraction() << ""
                                             << "Déjà Dup · Local folder";
        // Thirty hours before noon is 06:00 on the previous day, so the age turns from hours into
        // a word.
        QTest::newRow("idle yesterday")
            << idle(now - 30 * 3600) << "Last backup yesterday" << OptionalFraction() << ""
            << "Déjà Dup";
        // now is 12:00 UTC.
        QTest::newRow("failed last night: the failure and when, not the good one")
            << failedRun(now - 14 * 3600 - 56 * 60) << "Last backup failed · Yesterday 9:04 PM"
            << OptionalFraction() << ""
            << "Déjà Dup · Local folder";
        // Three hours before noon is 09:00 on the same day.
        QTest::newRow("failed this morning")
            << failedRun(now - 3 * 3600) << "Last backup failed · Today 9:00 AM"
            << OptionalFraction() << ""
            << "Déjà Dup · Local folder";
        // With no run time the separator goes too, leaving no dangling dot after "failed".
        QTest::newRow("failed, time unknown")
            << failedRun(std::nullopt) << "Last backup failed" << OptionalFraction() << ""
            << "Déjà Dup · Local folder";
        // The flag is what separates this row from the next: the same reading without it gives
        // "Idle".
        BackupReading never = idle(std::nullopt);
        never.neverBackedUp = true;
        QTest::newRow("never backed up") << never << "No backup yet" << OptionalFraction() << ""
                                         << "Déjà Dup";
        QTest::newRow("last backup unknown")
            << idle(std::nullopt) << "Idle" << OptionalFraction() << ""
            << "Déjà Dup";
        // Progress moves in the same 1/512 steps: 0.6 is 307.2 steps, rounded to 307. Byte counts
        // use decimal units, so 7,340,032,000 reads as 7.3 GB.
        QTest::newRow("running: stepped progress, bytes of the total")
            << running(0.6, 7'340'032'000, 14'680'064'000) << "Backing up · 60%"
            << OptionalFraction(307 / 512.0) << "7.3 GB of 14.7 GB"
            << "borgmatic";
        // 511.6 steps round up to 512, a full bar, and 99.92% reads as 100%.
        QTest::newRow("progress capped at the end")
            << running(1 - 0.4 / 512) << "Backing up · 100%" << OptionalFraction(1.0) << ""
            << "borgmatic";
        // The byte text doesn't depend on the fraction: it appears even when there is no
        // percentage or progress.
        QTest::newRow("no fraction, no progress") << running(std::nullopt, 10, 20) << "Backing up…"
                                                  << OptionalFraction() << "10 B of 20 B"
                                                  << "borgmatic";
        // Without a total, the copied amount stands alone and the speed follows it after a dot.
        QTest::newRow("sent and the tool's speed")
            << running(0.5, 1'500'000'000, std::nullopt, "12.3MB/s") << "Backing up · 50%"
            << OptionalFraction(0.5) << "1.5 GB · 12.3MB/s"
            << "borgmatic";
        // A zero total counts as unknown, so there is no "of 0 B". A fraction of zero is still
        // known and gives 0.0, not an empty optional.
        QTest::newRow("total of zero: copied only")
            << running(0, 0, 0) << "Backing up · 0%" << OptionalFraction(0.0) << "0 B"
            << "borgmatic";
        // A total says nothing by itself, so it is left out. 0.3 is 153.6 steps, rounded to 154.
        QTest::newRow("copied unknown shows no bytes")
            << running(0.3, std::nullopt, 20) << "Backing up · 30%" << OptionalFraction(154 / 512.0)
            << ""
            << "borgmatic";
    }
    void backup() {
        QFETCH(BackupReading, reading);
        StorageReadings readings;
        readings.backup = reading;
        readings.now = now;
        // "Today", "Yesterday" and the hour all depend on the zone; the machine's own zone would
        // shift them.
        readings.zone = QTimeZone::utc();
        const StoragePresentation presentation(readings, english);
        QTEST(presentation.backup, "text");
        QTEST(presentation.progress, "progress");
        QTEST(presentation.bytes, "bytes");
        QTEST(presentation.destination, "destination");
    }

    // German swaps the separators: a dot groups thousands and a comma marks decimals. The words
    // stay English. The locale is given twice because volume texts are already formatted by the
    // time the presentation is built.
    void textsFollowTheLocale() {
        StorageReadings readings;
        readings.volumes = StoragePresentation::volumeRows(
            {{"root", "System", 1'500'000'000'000, 2'500'000'000'000}}, QLocale(QLocale::German));
        readings.rate = ByteRate{1'500'000, 2'500};
        readings.countersAvailable = true;
        // A running backup's text contains no time, so the clock and zone are left at their
        // defaults here.
        readings.backup = running(0.25, 1'500'000, 2'500'000);
        const StoragePresentation presentation(readings, QLocale(QLocale::German));
        QCOMPARE(presentation.volumes.first().capacity, "1.500 GB free of 2.500 GB");
        QCOMPARE(presentation.read, "1,5 MB/s");
        QCOMPARE(presentation.write, "2,5 KB/s");
        QCOMPARE(presentation.backup, "Backing up · 25%");
        QCOMPARE(presentation.bytes, "1,5 MB of 2,5 MB");
    }
};

// Runs the slots under a QCoreApplication, so no display is needed. The .moc include below is
// required because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestStoragePresentation)
#include "tst_storagepresentation.moc"

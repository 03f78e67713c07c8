/*
 * Checks how raw storage readings become the texts and bar lengths to be shown: volumes, disk
 * rates and backup state. The tests fill a `StorageReadings`, build a `StoragePresentation` from
 * it with a fixed locale and compare the resulting fields. Volume rows take a separate path:
 * `volumeRows` formats them first, and the finished rows are then placed in the readings. Bar
 * lengths and progress are expected in steps of 1/512, so the tables write them as fractions of
 * 512.
 */
#include "StoragePresentation.h"

#include <QtTest>

using OptionalRate = std::optional<ByteRate>;
using OptionalFraction = std::optional<double>;
using State = TimeMachineReading::State;

// Lets these types travel through QVariant, as the columns of a test table do. The macro has to
// stand outside any namespace.
Q_DECLARE_METATYPE(QList<VolumeReading>)
Q_DECLARE_METATYPE(QList<VolumePresentation>)
Q_DECLARE_METATYPE(TimeMachineReading)

namespace {

// Fixed, so the expected decimal points do not depend on the locale of the machine that runs the
// tests.
const QLocale english(QLocale::English, QLocale::UnitedStates);

TimeMachineReading timeMachine(State state, std::optional<QString> destination = std::nullopt) {
    TimeMachineReading reading(state);
    reading.destination = std::move(destination);
    return reading;
}

TimeMachineReading running(std::optional<QString> phase, OptionalFraction fraction,
                           std::optional<quint64> copied = std::nullopt,
                           std::optional<quint64> total = std::nullopt) {
    // The destination is always set here, so a table row built with `running` has to expect
    // "Office NAS".
    TimeMachineReading reading = timeMachine(State::running, QStringLiteral("Office NAS"));
    reading.phase = std::move(phase);
    reading.fraction = fraction;
    reading.copied = copied;
    reading.total = total;
    return reading;
}

} // namespace

class TestStoragePresentation : public QObject {
    Q_OBJECT

private slots:
    void firstTickWithoutReadingsShowsTheEmptyValue() {
        StorageReadings readings;
        // With nothing but this flag set, the result has to equal a default-constructed
        // presentation, so a changed default on one side needs the same change on the other.
        readings.initial = true;
        QCOMPARE(StoragePresentation(readings, english), StoragePresentation());
    }

    void volumes_data() {
        QTest::addColumn<QList<VolumeReading>>("volumes");
        QTest::addColumn<QList<VolumePresentation>>("expected");
        QTest::newRow("none") << QList<VolumeReading>() << QList<VolumePresentation>();
        // Sizes are in decimal units. The bar shows the used share: 1 - 60/250 = 0.76, times 512
        // is 389.12, rounded to 389. Without a free size the row stays in its place, with an empty
        // bar.
        QTest::newRow("measured and unreadable, in order")
            << QList<VolumeReading>{{"root", "Debian GNU/Linux", 60'000'000'000, 250'000'000'000},
                                    {"/srv/nas", "nas", std::nullopt, 4'000'000'000'000}}
            << QList<VolumePresentation>{
                   {"root", "Debian GNU/Linux", "60 GB free of 250 GB", 389 / 512.0},
                   {"/srv/nas", "nas", "Unavailable", 0}};
        // The smallest total that still has a used share: 0 of 1 byte free gives a full bar
        // although both sizes print as 0 GB.
        QTest::newRow("full") << QList<VolumeReading>{{"usb", "Stick", 0, 1}}
                              << QList<VolumePresentation>{
                                     {"usb", "Stick", "0 GB free of 0 GB", 1}};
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

    void diskRates_data() {
        QTest::addColumn<OptionalRate>("rate");
        QTest::addColumn<bool>("initial");
        QTest::addColumn<bool>("available");
        QTest::addColumn<double>("scale");
        QTest::addColumn<QString>("read");
        QTest::addColumn<QString>("write");
        QTest::addColumn<QList<double>>("bar");
        // The first three rows all lack a rate and differ in the two flags: a first sample shows a
        // dash, readable counters show zero, unreadable ones show "Unavailable".
        QTest::newRow("first sample") << OptionalRate() << true << true << 1e7 << "—"
                                      << "—" << QList<double>{0, 0};
        QTest::newRow("no rate yet from readable counters")
            << OptionalRate() << false << true << 1e7 << "0 KB/s"
            << "0 KB/s" << QList<double>{0, 0};
        QTest::newRow("counters unreadable")
            << OptionalRate() << false << false << 1e7 << "Unavailable"
            << "Unavailable" << QList<double>{0, 0};
        // Against a scale of 20 MB/s, 5 MB/s gives 0.25. 25 MB/s would give 1.25 and is held at 1,
        // while its text keeps the real rate.
        QTest::newRow("reads against the peak, writes capped at the top")
            << OptionalRate(ByteRate{5'000'000, 25'000'000}) << false << true << 2e7 << "5.0 MB/s"
            << "25.0 MB/s" << QList<double>{0.25, 1};
        QTest::newRow("idle disks")
            << OptionalRate(ByteRate{0, 0}) << false << true << 1e7 << "0 KB/s"
            << "0 KB/s" << QList<double>{0, 0};
        // The rates are 1.5 and 0.4 steps of the scale, that is 29296.875 and 7812.5 bytes per
        // second. The bars round to 2 steps and 0 steps; the texts still show the small rates.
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
        QTEST(presentation.read, "read");
        QTEST(presentation.write, "write");
        QTEST(presentation.bar, "bar");
    }

    void backup_data() {
        QTest::addColumn<TimeMachineReading>("reading");
        QTest::addColumn<QString>("text");
        QTest::addColumn<OptionalFraction>("progress");
        QTest::addColumn<QString>("bytes");
        QTest::addColumn<QString>("destination");
        QTest::newRow("unavailable")
            << timeMachine(State::unavailable) << "Unavailable" << OptionalFraction() << ""
            << "";
        // The destination does not depend on the state: it is kept even when the backup state
        // can't be read.
        QTest::newRow("unavailable, destination still named")
            << timeMachine(State::unavailable, "Archive") << "Unavailable" << OptionalFraction()
            << ""
            << "Archive";
        QTest::newRow("not set up") << timeMachine(State::notConfigured)
                                    << "Time Machine not set up" << OptionalFraction() << ""
                                    << "";
        QTest::newRow("idle") << timeMachine(State::idle, "Archive") << "Idle" << OptionalFraction()
                              << ""
                              << "Archive";
        // 0.6 * 512 = 307.2, which rounds to 307 steps. Of the phases in this table, "Copying" is
        // the one whose text carries a percentage; "Finishing" and "Thinning" show their own name
        // even with a known fraction.
        QTest::newRow("copying: stepped progress, bytes of the total")
            << running("Copying", 0.6, 7'340'032'000, 14'680'064'000) << "Backing up · 60%"
            << OptionalFraction(307 / 512.0) << "7.3 GB of 14.7 GB"
            << "Office NAS";
        // 1 - 0.4/512 is 511.6 steps, which rounds to 512 and so to exactly 1.
        QTest::newRow("progress capped at the end")
            << running("Finishing", 1 - 0.4 / 512) << "Finishing…" << OptionalFraction(1.0) << ""
            << "Office NAS";
        QTest::newRow("no fraction, no progress")
            << running(std::nullopt, std::nullopt, 10, 20) << "Backing up…" << OptionalFraction()
            << "10 B of 20 B"
            << "Office NAS";
        // A fraction of zero is still a known progress, so the expected optional holds 0.0 and is
        // not empty.
        QTest::newRow("total of zero shows no bytes")
            << running("Copying", 0, 0, 0) << "Backing up · 0%" << OptionalFraction(0.0) << ""
            << "Office NAS";
        QTest::newRow("copied unknown shows no bytes")
            << running("Thinning", 0.3, std::nullopt, 20) << "Thinning…"
            << OptionalFraction(154 / 512.0) << ""
            << "Office NAS";
        QTest::newRow("total unknown shows no bytes")
            << running("Copying", 0.5, 10, std::nullopt) << "Backing up · 50%"
            << OptionalFraction(0.5) << ""
            << "Office NAS";
    }
    void backup() {
        QFETCH(TimeMachineReading, reading);
        StorageReadings readings;
        readings.backup = reading;
        const StoragePresentation presentation(readings, english);
        QTEST(presentation.backup, "text");
        QTEST(presentation.progress, "progress");
        QTEST(presentation.bytes, "bytes");
        QTEST(presentation.destination, "destination");
    }

    void textsFollowTheLocale() {
        StorageReadings readings;
        // The rows are formatted here, before the presentation exists, so the German locale has to
        // be passed in both places.
        readings.volumes = StoragePresentation::volumeRows(
            {{"root", "System", 1'500'000'000'000, 2'500'000'000'000}}, QLocale(QLocale::German));
        readings.rate = ByteRate{1'500'000, 2'500};
        readings.countersAvailable = true;
        readings.backup = running("Copying", 0.25, 1'500'000, 2'500'000);
        const StoragePresentation presentation(readings, QLocale(QLocale::German));
        // The locale changes the decimal and grouping marks but not the words. 1.500 is fifteen
        // hundred: the size stays in GB instead of moving to a larger unit.
        QCOMPARE(presentation.volumes.first().capacity, "1.500 GB free of 2.500 GB");
        QCOMPARE(presentation.read, "1,5 MB/s");
        QCOMPARE(presentation.write, "2,5 KB/s");
        QCOMPARE(presentation.backup, "Backing up · 25%");
        QCOMPARE(presentation.bytes, "1,5 MB of 2,5 MB");
    }
};

QTEST_GUILESS_MAIN(TestStoragePresentation)
#include "tst_storagepresentation.moc"

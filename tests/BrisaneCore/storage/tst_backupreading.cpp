#include "BackupReading.h"

#include <QtTest>

using State = BackupReading::State;
using OptionalReading = std::optional<BackupReading>;

Q_DECLARE_METATYPE(BackupReading)

namespace {

BackupReading reading(State state, const QString& tool,
                      std::optional<QString> destination = std::nullopt,
                      std::optional<qint64> last = std::nullopt, bool never = false) {
    BackupReading value(state, tool);
    value.destination = std::move(destination);
    value.lastBackup = last;
    value.neverBackedUp = never;
    return value;
}

// 2026-12-15T09:00:00Z and an hour later.
constexpr qint64 nine = 1'797'325'200;
constexpr qint64 ten = nine + 3600;

} // namespace

class TestBackupReading : public QObject {
    Q_OBJECT

private slots:
    void systemdUnit_data() {
        QTest::addColumn<QVariantMap>("properties");
        QTest::addColumn<OptionalReading>("expected");
        QTest::newRow("not installed")
            << QVariantMap{{"LoadState", "not-found"}} << OptionalReading();
        QTest::newRow("no answer") << QVariantMap{} << OptionalReading();
        QTest::newRow("last run succeeded")
            << QVariantMap{{"LoadState", "loaded"},
                           {"ActiveState", "inactive"},
                           {"Result", "success"},
                           {"ExecMainExitTimestamp", quint64(nine) * 1'000'000 + 123}}
            << OptionalReading(reading(State::idle, "borgmatic", std::nullopt, nine));
        QTest::newRow("last run failed: no last backup")
            << QVariantMap{{"LoadState", "loaded"},
                           {"ActiveState", "failed"},
                           {"Result", "exit-code"},
                           {"ExecMainExitTimestamp", quint64(nine) * 1'000'000}}
            << OptionalReading(reading(State::idle, "borgmatic"));
        QTest::newRow("never ran") << QVariantMap{{"LoadState", "loaded"},
                                                  {"ActiveState", "inactive"},
                                                  {"Result", "success"},
                                                  {"ExecMainExitTimestamp", quint64(0)}}
                                   << OptionalReading(reading(State::idle, "borgmatic"));
        QTest::newRow("running a one-shot service")
            << QVariantMap{{"LoadState", "loaded"},
                           {"ActiveState", "activating"},
                           {"Result", "success"},
                           {"ExecMainExitTimestamp", quint64(nine) * 1'000'000}}
            << OptionalReading(reading(State::running, "borgmatic", std::nullopt, nine));
    }
    void systemdUnit() {
        QFETCH(QVariantMap, properties);
        QFETCH(OptionalReading, expected);
        QCOMPARE(BackupReadings::systemdUnit("borgmatic.service", properties), expected);
    }

    void dejaDup_data() {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<bool>("owned");
        QTest::addColumn<OptionalReading>("expected");
        const QByteArray base = "org.gnome.DejaDup.Drive name 'My Passport'\n"
                                "org.gnome.DejaDup.Remote uri 'sftp://nas.example.org/backups'\n"
                                "org.gnome.DejaDup.Local folder 'Backups/$HOSTNAME'\n";
        QTest::newRow("installed, never set up")
            << base + "org.gnome.DejaDup last-backup ''\norg.gnome.DejaDup last-run ''\n"
                      "org.gnome.DejaDup periodic false\norg.gnome.DejaDup backend 'auto'\n"
            << false << OptionalReading();
        QTest::newRow("no settings at all") << QByteArray() << false << OptionalReading();
        QTest::newRow("idle to a local folder")
            << base + "org.gnome.DejaDup last-backup '2026-12-15T09:00:00.000000Z'\n"
                      "org.gnome.DejaDup last-run '2026-12-15T09:00:00.000000Z'\n"
                      "org.gnome.DejaDup backend 'local'\n"
            << false << OptionalReading(reading(State::idle, "Déjà Dup", "Local folder", nine));
        QTest::newRow("periodic, never backed up, to a drive")
            << base + "org.gnome.DejaDup last-backup ''\norg.gnome.DejaDup periodic true\n"
                      "org.gnome.DejaDup backend 'drive'\n"
            << false
            << OptionalReading(reading(State::idle, "Déjà Dup", "My Passport", std::nullopt, true));
        QTest::newRow("a run newer than the last backup, service on the bus: running")
            << base + "org.gnome.DejaDup last-backup '2026-12-15T09:00:00Z'\n"
                      "org.gnome.DejaDup last-run '2026-12-15T10:00:00Z'\n"
                      "org.gnome.DejaDup backend 'remote'\n"
            << true
            << OptionalReading(reading(State::running, "Déjà Dup", "nas.example.org", nine));
        QTest::newRow("a newer run whose service is gone: idle (it failed)")
            << base + "org.gnome.DejaDup last-backup '2026-12-15T09:00:00Z'\n"
                      "org.gnome.DejaDup last-run '2026-12-15T10:00:00Z'\n"
                      "org.gnome.DejaDup backend 'google'\n"
            << false << OptionalReading(reading(State::idle, "Déjà Dup", "Google Drive", nine));
        QTest::newRow("service on the bus after a good backup: idle (only its window is open)")
            << base + "org.gnome.DejaDup last-backup '2026-12-15T10:00:00Z'\n"
                      "org.gnome.DejaDup last-run '2026-12-15T10:00:00Z'\n"
                      "org.gnome.DejaDup backend 'unknown'\n"
            << true << OptionalReading(reading(State::idle, "Déjà Dup", std::nullopt, ten));
        QTest::newRow("quotes inside a name")
            << QByteArray("org.gnome.DejaDup.Drive name \"Ann's disk\"\n"
                          "org.gnome.DejaDup last-backup '2026-12-15T09:00:00Z'\n"
                          "org.gnome.DejaDup backend 'drive'\n")
            << false << OptionalReading(reading(State::idle, "Déjà Dup", "Ann's disk", nine));
    }
    void dejaDup() {
        QFETCH(QByteArray, settings);
        QFETCH(bool, owned);
        QFETCH(OptionalReading, expected);
        QCOMPARE(BackupReadings::dejaDup(settings, owned), expected);
    }

    void backInTime_data() {
        QTest::addColumn<bool>("running");
        QTest::addColumn<QByteArray>("progress");
        QTest::addColumn<BackupReading>("expected");
        QTest::newRow("idle") << false << QByteArray("percent=40\n")
                              << reading(State::idle, "Back In Time");
        BackupReading copying = reading(State::running, "Back In Time");
        copying.fraction = 0.42;
        copying.copied = 1'234'567'890;
        copying.speed = "12.30MB/s";
        QTest::newRow("copying") << true
                                 << QByteArray("[progress]\npercent=42\nsent=1,234,567,890\n"
                                               "speed=12.30MB/s\neta=0:01:10\n")
                                 << copying;
        QTest::newRow("progress not written yet")
            << true << QByteArray() << reading(State::running, "Back In Time");
        QTest::newRow("garbage") << true << QByteArray("percent=140\nsent=lots\n")
                                 << reading(State::running, "Back In Time");
    }
    void backInTime() {
        QFETCH(bool, running);
        QFETCH(QByteArray, progress);
        QFETCH(BackupReading, expected);
        QCOMPARE(BackupReadings::backInTime(running, progress), expected);
    }

    void lockOwner_data() {
        QTest::addColumn<QByteArray>("lock");
        QTest::addColumn<std::optional<qint64>>("pid");
        QTest::newRow("pid and mode")
            << QByteArray("4242;ondemand\n") << std::optional<qint64>(4242);
        QTest::newRow("pid only") << QByteArray("4242\n") << std::optional<qint64>(4242);
        QTest::newRow("pid and more lines")
            << QByteArray("4242\npython3\n") << std::optional<qint64>(4242);
        QTest::newRow("empty") << QByteArray() << std::optional<qint64>();
        QTest::newRow("not a number") << QByteArray("x;y") << std::optional<qint64>();
        QTest::newRow("zero") << QByteArray("0;") << std::optional<qint64>();
    }
    void lockOwner() {
        QFETCH(QByteArray, lock);
        QFETCH(std::optional<qint64>, pid);
        QCOMPARE(BackupReadings::lockOwner(lock), pid);
    }

    void ago_data() {
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("clock skew") << qint64(-30) << "just now";
        QTest::newRow("seconds") << qint64(59) << "just now";
        QTest::newRow("minutes") << qint64(5 * 60 + 59) << "5 min ago";
        QTest::newRow("hours") << qint64(2 * 3600 + 1) << "2 h ago";
        QTest::newRow("almost a day") << qint64(24 * 3600 - 1) << "23 h ago";
        QTest::newRow("yesterday") << qint64(24 * 3600) << "yesterday";
        QTest::newRow("days") << qint64(3 * 24 * 3600 + 5) << "3 days ago";
        QTest::newRow("grouped") << qint64(1200 * 24 * 3600) << "1,200 days ago";
    }
    void ago() {
        QFETCH(qint64, seconds);
        QTEST(BackupFormat::ago(seconds, QLocale(QLocale::English, QLocale::UnitedStates)), "text");
    }
};

QTEST_GUILESS_MAIN(TestBackupReading)
#include "tst_backupreading.moc"

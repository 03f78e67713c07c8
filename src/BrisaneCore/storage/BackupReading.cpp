/*
 * Turns what backup tools leave behind into a `BackupReading`, and that reading into the texts
 * shown for it. The sources are systemd unit properties, Déjà Dup settings, Back In Time's state
 * files and snapshot names, and a table of processes; these and the current time are passed in by
 * the caller. `processLink` gives the entries of the table that `backupToolRunsUnder` searches,
 * and `backInTimeSnapshots` gives the folder whose entry names suit `newestSnapshot`. A field that
 * cannot be read stays unset, and the formatters choose their wording by what is set.
 */
#include "BackupReading.h"

#include "StatMath.h"
#include "StorageData.h"
#include "TextFields.h"

#include <QDateTime>
#include <QHash>
#include <QUrl>

namespace {

// A value as gsettings prints it: a quoted string with its escapes undone, else the bare text
// (true, false, numbers).
QString settingValue(QByteArrayView text) {
    const QString value = QString::fromUtf8(text).trimmed();
    // A lone quote is both the first and the last character, so the size check keeps it as bare
    // text.
    if (value.size() < 2 || value.front() != value.back() ||
        (value.front() != u'\'' && value.front() != u'"'))
        return value;
    QString unquoted;
    for (qsizetype i = 1; i + 1 < value.size(); ++i) {
        // Only the backslash is dropped: 'it\'s' gives it's, and \n gives a plain n. The bound
        // keeps a backslash just before the closing quote from pulling that quote into the value.
        if (value[i] == u'\\' && i + 2 < value.size())
            ++i;
        unquoted.append(value[i]);
    }
    return unquoted;
}

// "schema key" -> value, for each line of `gsettings list-recursively`.
QHash<QString, QString> settingLines(QByteArrayView text) {
    QHash<QString, QString> values;
    // `split` copies the lines into a list that lives as long as the loop, so each view stays
    // valid during its pass.
    for (const QByteArrayView line : QByteArray(text.toByteArray()).split('\n')) {
        const qsizetype schemaEnd = line.indexOf(' ');
        // The second space ends the key, so the value may hold spaces itself: "org.gnome.DejaDup
        // periodic true" gives the key "org.gnome.DejaDup periodic" and the value "true". Lines
        // with fewer than two spaces are skipped.
        const qsizetype keyEnd = schemaEnd < 0 ? -1 : line.indexOf(' ', schemaEnd + 1);
        if (keyEnd < 0)
            continue;
        values.insert(QString::fromUtf8(line.first(keyEnd)), settingValue(line.sliced(keyEnd + 1)));
    }
    return values;
}

std::optional<qint64> isoTime(const QString& text) {
    // Text without an offset is taken as local time. Empty or malformed text gives an invalid time
    // and so none.
    const QDateTime time = QDateTime::fromString(text, Qt::ISODateWithMs);
    return time.isValid() ? std::optional<qint64>(time.toSecsSinceEpoch()) : std::nullopt;
}

std::optional<QString> dejaDupDestination(const QHash<QString, QString>& settings) {
    const QString backend = settings.value(QStringLiteral("org.gnome.DejaDup backend"));
    if (backend == QLatin1String("local"))
        return QStringLiteral("Local folder");
    if (backend == QLatin1String("drive")) {
        const QString name = settings.value(QStringLiteral("org.gnome.DejaDup.Drive name"));
        return name.isEmpty() ? QStringLiteral("External drive") : name;
    }
    if (backend == QLatin1String("remote")) {
        // An unset address, or one without a host part, has an empty host and gets the general
        // name below.
        const QString host =
            QUrl(settings.value(QStringLiteral("org.gnome.DejaDup.Remote uri"))).host();
        return host.isEmpty() ? QStringLiteral("Network server") : host;
    }
    if (backend == QLatin1String("google"))
        return QStringLiteral("Google Drive");
    if (backend == QLatin1String("microsoft"))
        return QStringLiteral("OneDrive");
    // An unknown backend only leaves the destination out; the reading itself is still made.
    return std::nullopt;
}

// "key=value" lines of a Back In Time state file.
QHash<QByteArray, QByteArray> keyValues(QByteArrayView text) {
    QHash<QByteArray, QByteArray> values;
    for (const QByteArray& line : text.toByteArray().split('\n')) {
        const qsizetype equals = line.indexOf('=');
        // The first '=' cuts the line, so a value may contain more of them. Lines without one, or
        // with nothing before it, are skipped.
        if (equals > 0)
            values.insert(line.first(equals).trimmed(), line.sliced(equals + 1).trimmed());
    }
    return values;
}

// A unit's timestamp property, microseconds since the epoch, in seconds; none when unset (0).
std::optional<qint64> unitTime(const QVariantMap& properties, const QString& name) {
    bool ok = false;
    // A property that is missing from the map does not convert, which leaves `ok` false and gives
    // none.
    const quint64 microseconds = properties.value(name).toULongLong(&ok);
    return ok && microseconds > 0 ? std::optional<qint64>(qint64(microseconds / 1'000'000))
                                  : std::nullopt;
}

// "yesterday", "3 days ago".
QString daysAgo(qint64 days, const QLocale& locale) {
    return days < 2 ? QStringLiteral("yesterday")
                    : locale.toString(days) + QStringLiteral(" days ago");
}

std::optional<quint64> byteCount(QByteArray text) {
    // The number may have its thousands grouped, as in "1,234,567". The parameter is a copy, so
    // the caller's text keeps its commas.
    text.replace(',', "");
    bool ok = false;
    const quint64 value = text.toULongLong(&ok);
    return ok ? std::optional<quint64>(value) : std::nullopt;
}

} // namespace

std::optional<BackupReading> BackupReadings::systemdUnit(const QString& unit,
                                                         const QVariantMap& properties) {
    if (properties.value(QStringLiteral("LoadState")).toString() != QLatin1String("loaded"))
        return std::nullopt;
    QString name = unit;
    // Eight is the length of ".service".
    if (name.endsWith(QLatin1String(".service")))
        name.chop(8);
    BackupReading reading(BackupReading::State::idle, name);
    // A oneshot service stays "activating" for as long as its program runs, and becomes active or
    // inactive only afterwards.
    if (properties.value(QStringLiteral("ActiveState")).toString() == QLatin1String("activating"))
        reading.state = BackupReading::State::running;
    const std::optional<qint64> exited =
        unitTime(properties, QStringLiteral("ExecMainExitTimestamp"));
    const QString result = properties.value(QStringLiteral("Result")).toString();
    // The exit time counts as a backup only after success. Any other result counts as a failure
    // only while the unit is idle, so a run in progress is never shown as failed.
    if (result == QLatin1String("success")) {
        reading.lastBackup = exited;
    } else if (!result.isEmpty() && reading.state == BackupReading::State::idle) {
        reading.lastRunFailed = true;
        // A service that failed before its program ran has no exit time.
        reading.lastRun =
            exited ? exited : unitTime(properties, QStringLiteral("InactiveEnterTimestamp"));
    }
    return reading;
}

std::optional<BackupReading> BackupReadings::dejaDup(QByteArrayView text, bool toolRunning) {
    const QHash<QString, QString> settings = settingLines(text);
    const QString lastBackup = settings.value(QStringLiteral("org.gnome.DejaDup last-backup"));
    const QString lastRun = settings.value(QStringLiteral("org.gnome.DejaDup last-run"));
    const bool periodic =
        settings.value(QStringLiteral("org.gnome.DejaDup periodic")) == QLatin1String("true");
    // With no run on record and no schedule the tool is not in use, so there is nothing to show. A
    // schedule alone is enough for a reading that says no backup exists yet.
    if (lastBackup.isEmpty() && lastRun.isEmpty() && !periodic)
        return std::nullopt;
    BackupReading reading(BackupReading::State::idle, QStringLiteral("Déjà Dup"));
    reading.destination = dejaDupDestination(settings);
    reading.lastBackup = isoTime(lastBackup);
    // Looks at the text and not at the parsed time: a date that cannot be read leaves `lastBackup`
    // unset without claiming that there never was a backup.
    reading.neverBackedUp = lastBackup.isEmpty();
    const std::optional<qint64> run = isoTime(lastRun);
    // A run later than the last backup has started but not recorded a success. With the tool still
    // running it is in progress, otherwise it failed. A running tool without such a later run
    // leaves the state idle.
    if (run && (!reading.lastBackup || *run > *reading.lastBackup)) {
        if (toolRunning) {
            reading.state = BackupReading::State::running;
        } else {
            reading.lastRunFailed = true;
            reading.lastRun = run;
        }
    }
    return reading;
}

BackupReading BackupReadings::backInTime(bool running, QByteArrayView progress) {
    BackupReading reading(BackupReading::State::idle, QStringLiteral("Back In Time"));
    // The progress text is ignored unless the tool runs, so values left from an earlier run cannot
    // appear.
    if (!running)
        return reading;
    reading.state = BackupReading::State::running;
    const QHash<QByteArray, QByteArray> values = keyValues(progress);
    bool ok = false;
    const int percent = values.value("percent").toInt(&ok);
    // A percentage of 42 becomes 0.42; one that is missing or outside 0 to 100 leaves the fraction
    // unset.
    if (ok && percent >= 0 && percent <= 100)
        reading.fraction = percent / 100.0;
    reading.copied = byteCount(values.value("sent"));
    const QByteArray speed = values.value("speed");
    if (!speed.isEmpty())
        reading.speed = QString::fromUtf8(speed);
    return reading;
}

std::optional<qint64> BackupReadings::lockOwner(QByteArrayView lock) {
    const QByteArray text = lock.toByteArray().trimmed();
    qsizetype digits = 0;
    // Only the leading digits count, so "1234 name" gives 1234. Text that starts with anything
    // else leaves no digits, which `decimal` refuses.
    while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9')
        ++digits;
    const std::optional<qint64> pid = TextFields::decimal<qint64>(text.first(digits));
    // An absent value compares as less than 0, so this refuses both a failed parse and process 0.
    return pid > 0 ? pid : std::nullopt;
}

std::optional<QString> BackupReadings::backInTimeSnapshots(QByteArrayView config,
                                                           const QString& host,
                                                           const QString& user) {
    const QHash<QByteArray, QByteArray> values = keyValues(config);
    // Reads a setting of the first profile; a key that is present but empty gets the fallback as
    // well.
    const auto value = [&](const char* key, const QString& fallback) {
        const QByteArray text = values.value(QByteArray("profile1.snapshots.") + key);
        return text.isEmpty() ? fallback : QString::fromUtf8(text);
    };
    const QString path = value("path", {});
    // An unset path is empty and fails here too, while an unset mode counts as local.
    if (!path.startsWith(u'/') || value("mode", QStringLiteral("local")) != QLatin1String("local"))
        return std::nullopt;
    // With path /mnt/b, host pc, user me and no profile set, this gives /mnt/b/backintime/pc/me/1.
    return path + QStringLiteral("/backintime/") + value("path.host", host) + u'/' +
           value("path.user", user) + u'/' + value("path.profile", QStringLiteral("1"));
}

std::optional<qint64> BackupReadings::snapshotTime(const QString& name, const QTimeZone& zone) {
    // 'd' stands for a digit; the fourteen digits are the year to the second.
    for (const QLatin1String pattern :
         {QLatin1String("dddddddd-dddddd"), QLatin1String("dddd-dd-dd_dd-dd-dd")}) {
        // Only the start of the name has to match, so a suffix after the seconds is ignored. A
        // shorter name must be skipped, as the loop below indexes up to the pattern's length.
        if (name.size() < pattern.size())
            continue;
        QString digits;
        for (qsizetype i = 0; i < pattern.size(); ++i) {
            const bool fits =
                pattern[i] == u'd' ? name[i] >= u'0' && name[i] <= u'9' : name[i] == pattern[i];
            if (!fits)
                break;
            if (pattern[i] == u'd')
                digits.append(name[i]);
        }
        // Both patterns end in a digit, so fourteen digits are reached only when the whole pattern
        // matched. After a mismatch the next pattern is tried.
        if (digits.size() != 14)
            continue;
        const QString iso = digits.first(4) + u'-' + digits.sliced(4, 2) + u'-' +
                            digits.sliced(6, 2) + u'T' + digits.sliced(8, 2) + u':' +
                            digits.sliced(10, 2) + u':' + digits.sliced(12, 2);
        // Parsing checks that the digits form a real date and time, so a month of 13 is refused.
        // The same clock reading is then placed in `zone`, which need not be the machine's own.
        const QDateTime local = QDateTime::fromString(iso, Qt::ISODate);
        if (local.isValid())
            return QDateTime(local.date(), local.time(), zone).toSecsSinceEpoch();
    }
    return std::nullopt;
}

std::optional<qint64> BackupReadings::newestSnapshot(const QStringList& names,
                                                     const QTimeZone& zone) {
    std::optional<qint64> newest;
    for (const QString& name : names) {
        const std::optional<qint64> taken = snapshotTime(name, zone);
        // Compares times and not names, so the list needs no order and may mix both patterns.
        // Names that are not snapshots are passed over, and a list without any gives none.
        if (taken && (!newest || *taken > *newest))
            newest = taken;
    }
    return newest;
}

std::optional<BackupReadings::ProcessLink> BackupReadings::processLink(QByteArrayView stat) {
    const qsizetype open = stat.indexOf('(');
    // The name may itself hold spaces and parentheses, so it ends at the last one: "7 (a) b) S 1"
    // gives the name "a) b" and the parent 1.
    const qsizetype close = stat.lastIndexOf(')');
    if (open < 0 || close < open)
        return std::nullopt;
    // After "pid (comm)" come the state and the parent's id.
    const QList<QByteArray> fields = stat.sliced(close + 1).toByteArray().simplified().split(' ');
    // Field 0 is the state and field 1 the parent, counted after the name.
    const std::optional<qint64> parent =
        fields.size() < 2 ? std::nullopt : TextFields::decimal<qint64>(QByteArrayView(fields[1]));
    if (!parent)
        return std::nullopt;
    return ProcessLink{*parent, stat.sliced(open + 1, close - open - 1).toByteArray()};
}

bool BackupReadings::backupToolRunsUnder(qint64 owner,
                                         const QHash<qint64, ProcessLink>& processes) {
    static const QList<QByteArray> tools{"duplicity", "restic", "borg", "rclone"};
    // Climbs from each backup tool towards its ancestors. With owner 10, a shell 20 under it and
    // borg 30 under the shell, the climb from 30 visits 20 and then 10, and succeeds.
    for (const ProcessLink& process : processes) {
        if (!tools.contains(process.name))
            continue;
        // At most one step per process, so parents that loop (a racy or made-up table) end.
        qint64 pid = process.parent;
        for (qsizetype steps = 0; pid > 0 && steps <= processes.size(); ++steps) {
            // Compared before the lookup, so the owner itself does not have to be in the table.
            if (pid == owner)
                return true;
            const auto parent = processes.constFind(pid);
            // The parent is not in the table, so this chain cannot be followed further; other
            // tools are still tried.
            if (parent == processes.cend())
                break;
            pid = parent->parent;
        }
    }
    return false;
}

QString BackupFormat::status(const BackupReading& reading, qint64 now, const QTimeZone& zone,
                             const QLocale& locale) {
    switch (reading.state) {
    case BackupReading::State::notConfigured:
        return {};
    case BackupReading::State::running:
        return StorageFormat::backupPhase(QStringLiteral("Copying"), reading.fraction, locale);
    case BackupReading::State::idle:
        break;
    }
    // A failed run is shown ahead of an older good backup, which would otherwise hide the failure.
    if (reading.lastRunFailed)
        return reading.lastRun ? QStringLiteral("Last backup failed · ") +
                                     when(*reading.lastRun, now, zone, locale)
                               : QStringLiteral("Last backup failed");
    if (reading.lastBackup)
        return QStringLiteral("Last backup ") + ago(now - *reading.lastBackup, locale);
    return reading.neverBackedUp ? QStringLiteral("No backup yet") : QStringLiteral("Idle");
}

QString BackupFormat::destination(const BackupReading& reading) {
    if (reading.state == BackupReading::State::notConfigured)
        return {};
    return reading.destination ? reading.tool + QStringLiteral(" · ") + *reading.destination
                               : reading.tool;
}

QString BackupFormat::bytes(const BackupReading& reading, const QLocale& locale) {
    if (reading.state != BackupReading::State::running || !reading.copied)
        return {};
    QString text = StatFormat::bytes(double(*reading.copied), false, locale);
    // A total of 0 is left out like an unknown one, so the text never reads "of 0 B".
    if (reading.total && *reading.total != 0)
        text += QStringLiteral(" of ") + StatFormat::bytes(double(*reading.total), false, locale);
    if (reading.speed)
        text += QStringLiteral(" · ") + *reading.speed;
    return text;
}

QString BackupFormat::ago(qint64 seconds, const QLocale& locale) {
    constexpr qint64 minute = 60;
    constexpr qint64 hour = 60 * minute;
    constexpr qint64 day = 24 * hour;
    // Also covers negative spans, when the backup's time lies ahead of `now`.
    if (seconds < minute)
        return QStringLiteral("just now");
    if (seconds < hour)
        return locale.toString(seconds / minute) + QStringLiteral(" min ago");
    if (seconds < day)
        return locale.toString(seconds / hour) + QStringLiteral(" h ago");
    // Days here are spans of 24 hours, unlike the calendar days in `when`: 90,000 s is one full
    // day and gives "yesterday", while 80,000 s gives "22 h ago".
    return daysAgo(seconds / day, locale);
}

QString BackupFormat::when(qint64 time, qint64 now, const QTimeZone& zone, const QLocale& locale) {
    const QDateTime then = QDateTime::fromSecsSinceEpoch(time, zone);
    // Counts midnights passed in `zone`, not hours: 23:50 seen at 00:10 is already one day back.
    const qint64 days =
        QDateTime::fromSecsSinceEpoch(now, zone).date().toJulianDay() - then.date().toJulianDay();
    const QString clock = locale.toString(then.time(), QLocale::ShortFormat);
    // A time on a later date gives a negative count and is also shown as today.
    if (days < 1)
        return QStringLiteral("Today ") + clock;
    QString text = daysAgo(days, locale);
    // `daysAgo` words its text for the middle of a sentence, and here it stands first after the
    // separator.
    text[0] = text[0].toUpper();
    // The clock time is added only for yesterday; older runs show just the number of days.
    return days == 1 ? text + u' ' + clock : text;
}

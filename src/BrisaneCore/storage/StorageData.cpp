/*
 * Chooses which volumes are listed, words the disk, backup and capacity texts, and reads a
 * backup's state from two property lists. TimeMachineReading::parse decodes both documents through
 * PropertyList, and the small typed helpers before it turn a missing or wrongly typed value into
 * none, so that parse alone decides what each gap means. The formatting functions depend only on
 * their arguments, and no call leaves state behind for the next.
 */
#include "StorageData.h"

#include "PropertyList.h"
#include "StatMath.h"

#include <QVariant>
#include <algorithm>
#include <cmath>

QList<VolumeCandidate> VolumeCandidate::visible(const QList<VolumeCandidate>& candidates,
                                                bool network) {
    QList<VolumeCandidate> sorted = candidates;
    // Moves the startup volume to the front and, being stable, leaves the others in the order
    // given. Going first also lets the startup volume win over a later candidate with the same id.
    std::stable_sort(
        sorted.begin(), sorted.end(),
        [](const VolumeCandidate& a, const VolumeCandidate& b) { return a.startup && !b.startup; });
    QList<VolumeCandidate> kept;
    bool startupKept = false;
    for (const VolumeCandidate& candidate : std::as_const(sorted)) {
        bool keep = false;
        // The startup volume is exempt from the system, hidden and network tests, but only the
        // first one is kept.
        if (candidate.startup) {
            keep = !startupKept;
            startupKept = true;
        } else {
            keep = !candidate.system && !candidate.hidden && (candidate.local || network);
        }
        // Looks only at kept candidates, so a rejected one does not block a later one with the
        // same id.
        const bool seen = std::any_of(kept.cbegin(), kept.cend(), [&](const VolumeCandidate& k) {
            return k.id == candidate.id;
        });
        if (keep && !seen)
            kept.append(candidate);
    }
    return kept;
}

namespace {

const QString unavailableText = QStringLiteral("Unavailable");

// Decimal gigabytes without fraction digits, halves to the even neighbour; below what rounds to
// 1 GB the same in megabytes, so a small or nearly full volume does not read "0 GB".
QString volumeAmount(qint64 bytes, const QLocale& locale) {
    // The unit is chosen from the rounded figure: 999,600,000 bytes round to 1000 and read "1 GB"
    // instead of "1000 MB", while 999,400,000 read "999 MB".
    const qint64 megabytes = qint64(std::nearbyint(double(bytes) / 1e6));
    if (megabytes < 1000)
        return locale.toString(megabytes) + QStringLiteral(" MB");
    return locale.toString(qint64(std::nearbyint(double(bytes) / 1e9))) + QStringLiteral(" GB");
}

// The total of at least 1 also protects the division in used.
bool usable(std::optional<qint64> free, std::optional<qint64> total) {
    return free && total && *free >= 0 && *total >= 1;
}

} // namespace

QString StorageFormat::diskRate(std::optional<double> rate, bool initial, bool available,
                                const QLocale& locale) {
    if (!rate) {
        // Before the first measurement the dash takes precedence, whether or not the disk is
        // available.
        if (initial)
            return QStringLiteral("—");
        return available ? QStringLiteral("0 KB/s") : unavailableText;
    }
    if (*rate == 0)
        return QStringLiteral("0 KB/s");
    return StatFormat::bytes(*rate, true, locale);
}

QString StorageFormat::backupPhase(const std::optional<QString>& phase,
                                   std::optional<double> fraction, const QLocale& locale) {
    static const QStringList preparing = {
        QStringLiteral("Starting"),
        QStringLiteral("Preparing"),
        QStringLiteral("MountingBackupVol"),
        QStringLiteral("PreparingSourceVolumes"),
        QStringLiteral("PreparingDestinationVolumes"),
        QStringLiteral("CreatingBackup"),
        QStringLiteral("FindingChanges"),
        QStringLiteral("CalculatingChanges"),
        QStringLiteral("Scanning"),
        QStringLiteral("RunningPreflight"),
        QStringLiteral("Preflight"),
    };
    static const QStringList finishing = {
        QStringLiteral("Finishing"),
        QStringLiteral("FinishingBackup"),
        QStringLiteral("CleaningUp"),
        QStringLiteral("UnmountingBackupVol"),
    };
    static const QStringList thinning = {
        QStringLiteral("Thinning"),
        QStringLiteral("ThinningPreBackup"),
        QStringLiteral("ThinningPostBackup"),
        QStringLiteral("DeletingOldBackups"),
    };
    static const QStringList verifying = {
        QStringLiteral("Verifying"),
        QStringLiteral("VerifyingBackup"),
        QStringLiteral("HealthCheck"),
    };
    const QString backingUp = QStringLiteral("Backing up…");
    if (!phase)
        return backingUp;
    if (*phase == u"Copying") {
        // A fraction that is not finite or lies outside 0...1 is dropped and the plain text shown;
        // other phases never show a percentage.
        if (fraction && std::isfinite(*fraction) && *fraction >= 0 && *fraction <= 1)
            return QStringLiteral("Backing up · ") + StatFormat::percent(fraction, locale);
        return backingUp;
    }
    if (preparing.contains(*phase))
        return QStringLiteral("Preparing…");
    if (finishing.contains(*phase))
        return QStringLiteral("Finishing…");
    if (thinning.contains(*phase))
        return QStringLiteral("Thinning…");
    if (verifying.contains(*phase))
        return QStringLiteral("Verifying…");
    if (*phase == u"WaitingForIndexing")
        return QStringLiteral("Waiting for indexing…");
    // A phase in none of the tables still means that a backup is running, so it gets the general
    // text.
    return backingUp;
}

QString StorageFormat::capacity(std::optional<qint64> free, std::optional<qint64> total,
                                const QLocale& locale) {
    if (!usable(free, total))
        return unavailableText;
    // Caps the free space at the total, so the text cannot claim more free than there is.
    return volumeAmount(std::min(*free, *total), locale) + QStringLiteral(" free of ") +
           volumeAmount(*total, locale);
}

double StorageFormat::used(std::optional<qint64> free, std::optional<qint64> total) {
    // The same test as in capacity, so the share is 0 whenever the text reads "Unavailable".
    if (!usable(free, total))
        return 0;
    // With 250 GB free of 1000 GB the share is 1 - 0.25 = 0.75 before stepping.
    return steppedFraction(1 - double(*free) / double(*total));
}

namespace {

std::optional<QVariantMap> dictionary(const QVariant& value) {
    // toMap would give an empty map for other types, which could not be told from an empty
    // dictionary.
    if (value.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    return value.toMap();
}

std::optional<QVariantMap> readDictionary(const std::optional<QByteArray>& data) {
    if (!data)
        return std::nullopt;
    const std::optional<QVariant> root = PropertyList::read(*data);
    return root ? dictionary(*root) : std::nullopt;
}

std::optional<double> number(const QVariant& value) {
    // Accepts just the types PropertyList produces for numbers and booleans. Strings are not
    // converted here; a caller that allows numeric text has to parse it itself.
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? 1.0 : 0.0;
    case QMetaType::ULongLong:
        return double(value.toULongLong());
    case QMetaType::LongLong:
        return double(value.toLongLong());
    case QMetaType::Double:
        return value.toDouble();
    default:
        return std::nullopt;
    }
}

std::optional<QString> string(const QVariant& value) {
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    return value.toString();
}

bool truth(const QVariant& value) {
    const std::optional<double> n = number(value);
    return n && *n != 0;
}

// A byte count: a number whose floating-point value is finite, at least 0 and below 2^64.
std::optional<quint64> byteCount(const QVariant& value) {
    const std::optional<double> n = number(value);
    // The bound is 2^64, since converting a double outside the target's range is undefined. An
    // integer too big for 64 bits arrives as a double, such as 2e19, and is refused here, as are
    // the largest 64-bit values, which round up to 2^64.
    if (!n || !std::isfinite(*n) || *n < 0 || *n >= 18446744073709551616.0)
        return std::nullopt;
    // Takes the integer itself because a double holds 53 bits: 9007199254740993 would come back as
    // 9007199254740992.
    if (value.typeId() == QMetaType::ULongLong)
        return value.toULongLong();
    return quint64(*n);
}

// The destination list: the "Destinations" array when every entry is a dictionary.
std::optional<QList<QVariantMap>> destinationList(const std::optional<QByteArray>& data) {
    const std::optional<QVariantMap> root = readDictionary(data);
    if (!root)
        return std::nullopt;
    const QVariant entries = root->value(QStringLiteral("Destinations"));
    // An empty array passes and gives an empty list, which parse reads as not configured; none
    // instead means that the setup could not be read.
    if (entries.typeId() != QMetaType::QVariantList)
        return std::nullopt;
    QList<QVariantMap> list;
    for (const QVariant& entry : entries.toList()) {
        const std::optional<QVariantMap> d = dictionary(entry);
        if (!d)
            return std::nullopt;
        list.append(*d);
    }
    return list;
}

// Picks the destination the status names by id, else the first one flagged as last used, else the
// first of the list. An id that matches no entry falls through to the later choices.
std::optional<QVariantMap> chosenDestination(const QVariantMap& status,
                                             const std::optional<QList<QVariantMap>>& list) {
    if (!list || list->isEmpty())
        return std::nullopt;
    if (const std::optional<QString> id = string(status.value(QStringLiteral("DestinationID")))) {
        for (const QVariantMap& entry : *list) {
            // id holds a value here, so an entry without a readable ID cannot match.
            if (string(entry.value(QStringLiteral("ID"))) == id)
                return entry;
        }
    }
    for (const QVariantMap& entry : *list) {
        if (truth(entry.value(QStringLiteral("LastDestination"))))
            return entry;
    }
    return list->first();
}

} // namespace

TimeMachineReading TimeMachineReading::parse(const std::optional<QByteArray>& status,
                                             const std::optional<QByteArray>& destinations) {
    const std::optional<QVariantMap> statusRoot = readDictionary(status);
    // Running is the one value the status must have, as a number or boolean; without it the state
    // is unavailable whatever the destinations say.
    if (!statusRoot || !number(statusRoot->value(QStringLiteral("Running"))))
        return TimeMachineReading(State::unavailable);
    const bool running = truth(statusRoot->value(QStringLiteral("Running")));
    const std::optional<QList<QVariantMap>> list = destinationList(destinations);

    TimeMachineReading reading;
    // A running backup is reported even when the destination list cannot be read; only an idle one
    // needs the list to tell its state.
    if (running)
        reading.state = State::running;
    else if (!list)
        reading.state = State::unavailable;
    else
        reading.state = list->isEmpty() ? State::notConfigured : State::idle;
    if (const std::optional<QVariantMap> d = chosenDestination(*statusRoot, list))
        reading.destination = string(d->value(QStringLiteral("Name")));
    // The phase, fraction and byte counts are filled for a running backup only, so an idle reading
    // does not carry them.
    if (!running)
        return reading;

    reading.phase = string(statusRoot->value(QStringLiteral("BackupPhase")));
    // A missing Progress becomes an empty map, and each lookup in it then reads as none.
    const QVariantMap progress =
        dictionary(statusRoot->value(QStringLiteral("Progress"))).value_or(QVariantMap());
    const std::optional<double> percent = number(progress.value(QStringLiteral("Percent")));
    const bool percentValid = percent && std::isfinite(*percent) && *percent >= 0 && *percent <= 1;
    if (percentValid)
        reading.fraction = percent;
    const QVariant share = statusRoot->value(QStringLiteral("FractionOfProgressBar"));
    std::optional<double> n = number(share);
    // The share may also come as text; text that is not a number leaves n empty, and the fraction
    // stays the plain percentage.
    if (!n) {
        bool ok = false;
        const double parsed = string(share).value_or(QString()).toDouble(&ok);
        if (ok)
            n = parsed;
    }
    // The current phase fills the last share of the bar; everything before it counts as done.
    if (percentValid && n && std::isfinite(*n) && *n > 0 && *n <= 1)
        reading.fraction = (1 - *n) + *n * *percent;
    // The two counts are checked separately, so either may be present without the other.
    reading.copied = byteCount(progress.value(QStringLiteral("bytes")));
    reading.total = byteCount(progress.value(QStringLiteral("totalBytes")));
    return reading;
}

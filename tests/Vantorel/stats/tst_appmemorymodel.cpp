/*
 * Drives the memory list with a scripted source and a hand-moved clock, so that sampling can be
 * followed step by step. Switching the model on starts a sample on its own thread; when the result
 * has been taken in, a timer for the next one is set on the clock. Tests therefore wait for
 * results with QTRY macros and move the clock by hand for the pauses. Gated tests use two
 * semaphores to stop a sample midway and switch the model off or move the clock meanwhile.
 */
#include "AppMemoryModel.h"
#include "ManualClock.h"

#include <QMutex>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>

#include <atomic>

namespace {

constexpr quint64 MiB = quint64(1) << 20;

// The desktop path fills both the first and the third member. The first comes back as "id" in the
// view's map, so "Files" gives /usr/share/applications/Files.desktop.
AppMemoryRow row(const QString& name, quint64 bytes, const QString& icon = QString()) {
    const QString path = QStringLiteral("/usr/share/applications/%1.desktop").arg(name);
    return AppMemoryRow{AppMemoryEntry{path, name, path, bytes}, icon};
}

// Answers each sample with the next list of its script (the last one again once it runs out).
// With `gated`, a sample waits until the test lets it finish. Samples run on the model's thread.
class ScriptedSource : public AppMemorySource {
public:
    // Plain fields such as this one are read on the model's thread without a lock, so tests set
    // them before configure(true).
    QList<QList<AppMemoryRow>> script;
    std::optional<quint64> physical = 16 * 1024 * MiB;
    bool gated = false;
    // A gated sample gives one permit here once it has started, then takes one from release before
    // it returns. A test that has acquired this knows the sample is stopped inside.
    QSemaphore entered;
    QSemaphore release;
    // Counts samples when they start, so one held at the gate is already included.
    std::atomic<int> samples = 0;
    std::atomic<int> running = 0;
    std::atomic<int> mostAtOnce = 0;
    std::atomic<int> lastLimit = 0;

    QList<AppMemoryRow> sample(int limit) override {
        const int now = ++running;
        mostAtOnce = std::max(mostAtOnce.load(), now);
        lastLimit = limit;
        const int index = samples++;
        if (gated) {
            entered.release();
            release.acquire();
        }
        --running;
        // constLast() needs a list that is not empty, hence the check before it. With two entries,
        // the third and later samples repeat the second.
        return script.isEmpty() ? QList<AppMemoryRow>() : script.value(index, script.constLast());
    }
    std::optional<quint64> physicalMemory() override { return physical; }

    std::atomic<int> rests = 0;
    std::atomic<bool> restedDuringSample = false;
    void rest() override {
        // Resting while a sample is running would pull data from under it, so the overlap is
        // recorded for the test to check.
        if (running > 0)
            restedDuringSample = true;
        ++rests;
    }
};

QStringList names(const AppMemoryModel& model) {
    QStringList shown;
    for (const AppMemoryRow& row : model.listing().rows)
        shown.append(row.entry.name);
    return shown;
}

} // namespace

class AppMemoryModelTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        m_clock = std::make_unique<ManualClock>();
        auto source = std::make_unique<ScriptedSource>();
        // The model takes ownership of the source. This plain pointer is for the test to look
        // inside and is valid until cleanup() resets the model.
        m_source = source.get();
        m_source->script = {{row("Files", 300 * MiB)},
                            {row("Files", 320 * MiB), row("Terminal", 100 * MiB)}};
        m_model = std::make_unique<AppMemoryModel>(std::move(source), *m_clock);
    }
    void cleanup() {
        // A failed check can leave a sample blocked at the gate, and the model's thread could not
        // finish then. A hundred permits are more than these tests need.
        if (m_source->gated)
            m_source->release.release(100);
        m_model.reset();
    }

    void firstSampleAtOnceThenEveryFiveSeconds() {
        QVERIFY(!m_model->loaded());
        m_model->configure(true);
        QTRY_VERIFY(m_model->loaded());
        QCOMPARE(names(*m_model), QStringList{"Files"});
        QCOMPARE(m_source->lastLimit.load(), 5);
        QCOMPARE(m_clock->pending(), 1);

        // One millisecond short of five seconds nothing may start; the next millisecond makes the
        // sample due.
        m_clock->advance(4999);
        QCOMPARE(m_source->samples.load(), 1);
        m_clock->advance(1);
        QTRY_COMPARE(names(*m_model), (QStringList{"Files", "Terminal"}));
        QCOMPARE(m_source->samples.load(), 2);
        QCOMPARE(m_clock->pending(), 1);
    }

    // The 5 s count from the moment a sample came back, and a slow sample is never overtaken.
    void nextSampleWaitsForThePrevious() {
        m_source->gated = true;
        m_model->configure(true);
        // This waits in real time, up to five seconds, for the sample to start. The manual clock
        // stands still meanwhile.
        QVERIFY(m_source->entered.tryAcquire(1, 5000));
        m_clock->advance(60000);
        // No timer exists while a sample is out, so a minute on the clock cannot start a second
        // one.
        QCOMPARE(m_clock->pending(), 0);
        QCOMPARE(m_source->samples.load(), 1);

        m_source->release.release();
        QTRY_VERIFY(m_model->loaded());
        m_clock->advance(4999);
        QCOMPARE(m_source->samples.load(), 1);
        m_clock->advance(1);
        QVERIFY(m_source->entered.tryAcquire(1, 5000));
        m_source->release.release();
        QTRY_COMPARE(names(*m_model), (QStringList{"Files", "Terminal"}));
    }

    void stoppingEmptiesTheListAndReadsNoMore() {
        m_model->configure(true);
        QTRY_VERIFY(m_model->loaded());
        QSignalSpy loaded(m_model.get(), &AppMemoryModel::loadedChanged);

        m_model->configure(false);
        // These checks need no waiting, since configure(false) clears the state before it returns.
        QVERIFY(!m_model->active());
        QVERIFY(!m_model->loaded());
        QCOMPARE(loaded.size(), 1);
        QCOMPARE(m_model->listing(), AppMemoryListing());
        QCOMPARE(m_clock->pending(), 0);
        m_clock->advance(60000);
        QCOMPARE(m_source->samples.load(), 1);
    }

    // A sample that comes back after the list was switched off belongs to no one: the list
    // switched on again shows only its own first sample, and the two never ran at once.
    void lateSampleIsDropped() {
        m_source->gated = true;
        m_model->configure(true);
        QVERIFY(m_source->entered.tryAcquire(1, 5000));
        m_model->configure(false);
        // Both spies start after the model was switched off, so they count what the second run
        // causes, plus anything the late sample might wrongly cause.
        QSignalSpy entries(&m_model->entries, &DisplayCell::changed);
        QSignalSpy loaded(m_model.get(), &AppMemoryModel::loadedChanged);

        m_model->configure(true);
        // One permit is for the late sample and one for the new sample behind it. The late one
        // takes the script's first entry, so its list would be just "Files"; seeing "Terminal" as
        // well proves that the second result is shown.
        m_source->release.release(2);
        QTRY_VERIFY(m_model->loaded());
        QCOMPARE(names(*m_model), (QStringList{"Files", "Terminal"}));
        QCOMPARE(entries.size(), 1);
        QCOMPARE(loaded.size(), 1);
        QCOMPARE(m_source->samples.load(), 2);
        QCOMPARE(m_source->mostAtOnce.load(), 1);
        QCOMPARE(m_clock->pending(), 1);
    }

    // Switched off, the source lets go of what it keeps, after the sample still running.
    void switchingOffLetsTheSourceRest() {
        m_source->gated = true;
        m_model->configure(true);
        QVERIFY(m_source->entered.tryAcquire(1, 5000));
        m_model->configure(false);
        m_source->release.release();
        QTRY_COMPARE(m_source->rests.load(), 1);
        QVERIFY(!m_source->restedDuringSample);
    }

    // A second configure(true) must not start another sample or set another timer.
    void switchingOnTwiceSamplesOnce() {
        m_model->configure(true);
        m_model->configure(true);
        QTRY_VERIFY(m_model->loaded());
        QCOMPARE(m_clock->pending(), 1);
        QCOMPARE(m_source->samples.load(), 1);
    }

    // The view hears of a sample only when what it shows changes: the size in whole megabytes,
    // the meter's step. The bytes are kept all the same.
    void sampleShowingTheSameDoesNotNotify_data() {
        QTest::addColumn<quint64>("nextBytes");
        QTest::addColumn<bool>("notifies");
        QTest::newRow("the same") << 300 * MiB << false;
        // 100 KiB on top of 300 MiB still shows as 300 MB, so the view hears nothing, though the
        // listing must hold the new byte count.
        QTest::newRow("100 KiB more") << 300 * MiB + 100 * 1024 << false;
        QTest::newRow("a megabyte more") << 301 * MiB << true;
    }
    void sampleShowingTheSameDoesNotNotify() {
        QFETCH(quint64, nextBytes);
        QFETCH(bool, notifies);
        // Replacing the script here is early enough, because no sample runs before
        // configure(true).
        m_source->script = {{row("Files", 300 * MiB)}, {row("Files", nextBytes)}};
        m_model->configure(true);
        QTRY_VERIFY(m_model->loaded());
        QSignalSpy entries(&m_model->entries, &DisplayCell::changed);
        m_clock->advance(5000);
        QTRY_COMPARE(m_source->samples.load(), 2);
        // The next sample's timer is set when its result has been taken in.
        QTRY_COMPARE(m_clock->pending(), 1);
        QCOMPARE(entries.size(), notifies ? 1 : 0);
        QCOMPARE(m_model->listing().rows.value(0).entry.bytes, nextBytes);
    }

    void entriesAsTheViewReadsThem() {
        m_source->script = {
            {row("Files", 4 * 1024 * MiB, "org.gnome.Nautilus"),
             AppMemoryRow{AppMemoryEntry{AppMemoryRanking::webPagesID,
                                         AppMemoryRanking::webPagesName, std::nullopt, 512 * MiB},
                          QString()}}};
        m_model->configure(true);
        QTRY_VERIFY(m_model->loaded());
        const QVariantList shown = m_model->entries.variant().toList();
        QCOMPARE(shown.size(), 2);
        // Shares are fractions of the 16 GiB the source reports: 4 / 16 is 0.25, and 512 / 16384
        // is 1/32. The gigabyte text is built with QLocale because the decimal sign depends on the
        // locale.
        QCOMPARE(shown[0].toMap(), (QVariantMap{{"id", "/usr/share/applications/Files.desktop"},
                                                {"name", "Files"},
                                                {"icon", "org.gnome.Nautilus"},
                                                {"web", false},
                                                {"size", QLocale().toString(4.0, 'f', 1) + " GB"},
                                                {"share", 0.25}}));
        QCOMPARE(shown[1].toMap(), (QVariantMap{{"id", "web-pages"},
                                                {"name", "Web pages"},
                                                {"icon", ""},
                                                {"web", true},
                                                {"size", "512 MB"},
                                                {"share", 1.0 / 32}}));
    }

    void physicalMemoryUnknownLeavesMetersEmpty() {
        m_source->physical = std::nullopt;
        m_model->configure(true);
        QTRY_VERIFY(m_model->loaded());
        // The share must be present as 0.0. A missing key would give an invalid QVariant and fail
        // the comparison.
        QCOMPARE(m_model->entries.variant().toList().value(0).toMap().value("share"),
                 QVariant(0.0));
    }

    // A null source is allowed: the model still becomes loaded, with an empty listing, so the view
    // need not wait for ever.
    void withoutSourceTheListIsEmpty() {
        ManualClock clock;
        AppMemoryModel model(nullptr, clock);
        model.configure(true);
        QTRY_VERIFY(model.loaded());
        QCOMPARE(model.listing(), AppMemoryListing());
    }

private:
    // Declared before the model, which is given a reference to the clock, so the clock is
    // destroyed after it.
    std::unique_ptr<ManualClock> m_clock;
    ScriptedSource* m_source = nullptr;
    std::unique_ptr<AppMemoryModel> m_model;
};

QTEST_GUILESS_MAIN(AppMemoryModelTest)
#include "tst_appmemorymodel.moc"

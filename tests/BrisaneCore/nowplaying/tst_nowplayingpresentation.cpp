/*
 * Checks the texts and the progress fraction derived from a playing track. The functions take the
 * current time as an argument, so a fixed now makes each result exact and repeatable. Tracks come
 * from one helper that dates the measurement five seconds back, which separates playing tracks,
 * whose position moves on, from paused ones. The other tables cover time formatting, subtitles and
 * application names.
 */
#include "NowPlayingPresentation.h"

#include <QtTest>

#include <limits>

using namespace NowPlayingPresentation;

namespace {

constexpr double now = 1'000'000;

// The rate follows the playing flag: at 1 the five seconds since the measurement are added to
// elapsed, at 0 they are not.
NowPlayingTrack track(double duration, double elapsed, bool playing) {
    NowPlayingTrack track(QStringLiteral("Song"), QStringLiteral("Artist"), playing, now - 5);
    track.duration = duration;
    track.elapsed = elapsed;
    track.rate = playing ? 1 : 0;
    return track;
}

} // namespace

class TestNowPlayingPresentation : public QObject {
    Q_OBJECT
private slots:
    void timeText_data() {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << 0.0 << "0:00";
        QTest::newRow("truncated, not rounded") << 59.9 << "0:59";
        QTest::newRow("a minute and a second") << 61.0 << "1:01";
        // 3725 seconds are 62 minutes and 5 seconds; minutes simply grow past 59.
        QTest::newRow("minutes are not wrapped into hours") << 3725.0 << "62:05";
        // The largest text, 5999:59, stands for 359999 seconds. Without the limit, 400000 would
        // read 6666:40.
        QTest::newRow("clamped at the top") << 400000.0 << "5999:59";
        QTest::newRow("negative") << -5.0 << "0:00";
        // Values that are not finite have no time to show and give a dash, whereas a negative
        // number is treated as zero.
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << "—";
        QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << "—";
    }
    void timeText() {
        QFETCH(double, seconds);
        QFETCH(QString, text);
        QCOMPARE(time(seconds), text);
    }

    // Elapsed 10 measured 5 s ago: 15 s into a track of 200 while playing, still 10 paused.
    void progressTexts_data() {
        QTest::addColumn<double>("duration");
        QTest::addColumn<bool>("playing");
        QTest::addColumn<double>("fraction");
        QTest::addColumn<QString>("elapsed");
        QTest::addColumn<QString>("remaining");
        // 10 + 5 gives 15 seconds: 15 / 200 is 0.075, and the 185 left read 3:05.
        QTest::newRow("playing") << 200.0 << true << 0.075 << "0:15"
                                 << "−3:05";
        QTest::newRow("paused") << 200.0 << false << 0.05 << "0:10"
                                << "−3:10";
        // The estimated 15 seconds run past the length of 12, so the position is held at 12, the
        // fraction at 1 and the rest at zero.
        QTest::newRow("at the end") << 12.0 << true << 1.0 << "0:12"
                                    << "−0:00";
        // Without a usable length the elapsed text also stays at 0:00, although 15 seconds have
        // passed, and the remaining time is a dash.
        QTest::newRow("no duration") << 0.0 << true << 0.0 << "0:00"
                                     << "—";
        QTest::newRow("negative duration") << -3.0 << true << 0.0 << "0:00"
                                           << "—";
    }
    void progressTexts() {
        QFETCH(double, duration);
        QFETCH(bool, playing);
        QFETCH(double, fraction);
        QFETCH(QString, elapsed);
        QFETCH(QString, remaining);
        const NowPlayingTrack played = track(duration, 10, playing);
        // The full name is needed because the fetched local variable fraction hides the function.
        QCOMPARE(NowPlayingPresentation::fraction(played, now), fraction);
        QCOMPARE(elapsedText(played, now), elapsed);
        QCOMPARE(remainingText(played, now), remaining);
    }

    void subtitleText_data() {
        QTest::addColumn<QStringList>("parts");
        QTest::addColumn<QString>("text");
        QTest::newRow("both") << QStringList{"Artist", "mpv"} << "Artist · mpv";
        // Empty parts are skipped together with their separator, so no stray dot is left at either
        // end.
        QTest::newRow("no artist") << QStringList{"", "mpv"} << "mpv";
        QTest::newRow("no album") << QStringList{"Artist", ""} << "Artist";
        QTest::newRow("nothing") << QStringList{"", ""} << "";
    }
    void subtitleText() {
        QFETCH(QStringList, parts);
        QFETCH(QString, text);
        QCOMPARE(subtitle(parts), text);
    }

    void applicationName_data() {
        QTest::addColumn<std::optional<QString>>("source");
        QTest::addColumn<std::optional<QString>>("entryName");
        QTest::addColumn<QString>("name");
        QTest::newRow("no source")
            << std::optional<QString>() << std::optional<QString>() << "Now Playing";
        // The fixed name wins even over a desktop entry that offers a different one.
        QTest::newRow("Rhythmbox has its fixed name")
            << std::optional<QString>("rhythmbox") << std::optional<QString>("Rhythmbox Player")
            << "Rhythmbox";
        QTest::newRow("Spotify has its fixed name")
            << std::optional<QString>("spotify") << std::optional<QString>() << "Spotify";
        QTest::newRow("desktop entry name")
            << std::optional<QString>("firefox-esr") << std::optional<QString>("Firefox ESR")
            << "Firefox ESR";
        QTest::newRow("no desktop entry")
            << std::optional<QString>("mpv") << std::optional<QString>() << "mpv";
        // An empty entry name counts as none, so the source identifier is shown instead of a
        // blank.
        QTest::newRow("entry without a name")
            << std::optional<QString>("mpv") << std::optional<QString>("") << "mpv";
    }
    void applicationName() {
        QFETCH(std::optional<QString>, source);
        QFETCH(std::optional<QString>, entryName);
        QFETCH(QString, name);
        QCOMPARE(appName(source, entryName), name);
    }
};

QTEST_GUILESS_MAIN(TestNowPlayingPresentation)
#include "tst_nowplayingpresentation.moc"

#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QUrl>

#include <optional>

// One snapshot of what a media player is playing. Instants are seconds since 1970-01-01 UTC.
struct NowPlayingTrack {
    // Empty means there is nothing to show.
    QString title;
    QString artist;
    bool playing = false;
    std::optional<QString> bundleIdentifier;
    // The application that owns the reporter, such as the browser hosting a web player.
    std::optional<QString> parentApplicationBundleIdentifier;
    std::optional<QByteArray> artworkData;
    std::optional<QUrl> sourceURL;
    QString album;
    // Seconds; 0 or less means the player gave no length.
    double duration = 0;
    // Position and rate as measured at `timestamp`.
    double elapsed = 0;
    double rate = 0;
    double timestamp = 0;
    bool prohibitsSkip = false;

    // The core reads no clock: `now` is the instant of construction and becomes `timestamp`.
    NowPlayingTrack(QString title, QString artist, bool playing, double now,
                    std::optional<QString> bundleIdentifier = std::nullopt,
                    std::optional<QByteArray> artworkData = std::nullopt,
                    std::optional<QUrl> sourceURL = std::nullopt);

    // A payload object of the adapter's event stream; none when any known key holds a value of
    // the wrong type, a URL that does not parse or artwork that is not standard Base64. Missing
    // and null keys take their defaults; a missing timestamp is `now`.
    static std::optional<NowPlayingTrack> decode(const QJsonObject& payload, double now);

    // Where the track comes from: the parent application when there is one.
    std::optional<QString> sourceBundle() const;

    // Seconds into the track at `at`, within 0...duration; 0 without a usable duration.
    double position(double at) const;

    bool operator==(const NowPlayingTrack&) const = default;
};

// One line of the adapter's output: a JSON object whose "payload" object is the track.
struct NowPlayingEvent {
    NowPlayingTrack payload;

    // Succeeds whole or fails whole: malformed JSON, a missing or non-object "payload", or any
    // bad payload value gives none. A trailing line feed is allowed.
    static std::optional<NowPlayingEvent> decode(const QByteArray& line, double now);
};

// Whether the module has something to show: a playing track always, a paused one for 30 seconds
// after it was first seen paused.
class NowPlayingState {
public:
    static constexpr double pauseGrace = 30;

    NowPlayingState() = default;

    const std::optional<NowPlayingTrack>& track() const { return m_track; }

    // Only a change of title or source restarts the grace period of a paused track.
    void update(const std::optional<NowPlayingTrack>& track, double now);

    // When a paused track stops being visible; none while nothing is paused.
    std::optional<double> pauseDeadline() const;

    bool isVisible(double at) const;

private:
    std::optional<NowPlayingTrack> m_track;
    std::optional<double> m_pausedAt;
};

#include "NowPlayingState.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <QJsonValue>
#include <algorithm>
#include <cmath>
#include <utility>

NowPlayingTrack::NowPlayingTrack(QString title, QString artist, bool playing, double now,
                                 std::optional<QString> bundleIdentifier,
                                 std::optional<QByteArray> artworkData,
                                 std::optional<QUrl> sourceURL)
    : title(std::move(title))
    , artist(std::move(artist))
    , playing(playing)
    , bundleIdentifier(std::move(bundleIdentifier))
    , artworkData(std::move(artworkData))
    , sourceURL(std::move(sourceURL))
    , timestamp(now) {}

namespace {

// Reads the keys of one payload. A missing or null key reads as none; a present value that cannot
// be used also reads as none but marks the whole payload as failed.
class PayloadReader {
public:
    explicit PayloadReader(const QJsonObject& payload)
        : m_payload(payload) {}

    bool failed() const { return m_failed; }

    std::optional<QString> string(const char* key) {
        const QJsonValue value = this->value(key);
        if (absent(value))
            return std::nullopt;
        if (!value.isString())
            return fail<QString>();
        return value.toString();
    }

    std::optional<bool> boolean(const char* key) {
        const QJsonValue value = this->value(key);
        if (absent(value))
            return std::nullopt;
        if (!value.isBool())
            return fail<bool>();
        return value.toBool();
    }

    // Only finite numbers, so no decoded field is ever infinite or not a number.
    std::optional<double> number(const char* key) {
        const QJsonValue value = this->value(key);
        if (absent(value))
            return std::nullopt;
        if (!value.isDouble() || !std::isfinite(value.toDouble()))
            return fail<double>();
        return value.toDouble();
    }

    std::optional<QUrl> url(const char* key) {
        const std::optional<QString> text = string(key);
        if (!text)
            return std::nullopt;
        // Strict, so text with spaces or broken escapes is refused instead of being repaired.
        const QUrl parsed(*text, QUrl::StrictMode);
        if (!parsed.isValid())
            return fail<QUrl>();
        return parsed;
    }

    std::optional<QByteArray> base64(const char* key) {
        const std::optional<QString> text = string(key);
        if (!text)
            return std::nullopt;
        const QByteArray encoded = text->toUtf8();
        // Standard Base64 is padded to whole quartets; Qt alone would accept a lone "Q" as empty.
        if (encoded.size() % 4 != 0)
            return fail<QByteArray>();
        auto decoded = QByteArray::fromBase64Encoding(
            encoded, QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded)
            return fail<QByteArray>();
        return std::move(decoded.decoded);
    }

private:
    QJsonValue value(const char* key) const { return m_payload.value(QLatin1StringView(key)); }

    static bool absent(const QJsonValue& value) { return value.isUndefined() || value.isNull(); }

    template <class T> std::optional<T> fail() {
        m_failed = true;
        return std::nullopt;
    }

    const QJsonObject& m_payload;
    bool m_failed = false;
};

constexpr double microsPerSecond = 1'000'000;

} // namespace

std::optional<NowPlayingTrack> NowPlayingTrack::decode(const QJsonObject& payload, double now) {
    PayloadReader read(payload);
    const bool playing = read.boolean("playing").value_or(false);
    NowPlayingTrack track(read.string("title").value_or(QString()),
                          read.string("artist").value_or(QString()), playing, now);
    track.bundleIdentifier = read.string("bundleIdentifier");
    track.parentApplicationBundleIdentifier = read.string("parentApplicationBundleIdentifier");
    track.artworkData = read.base64("artworkData");
    track.sourceURL = read.url("sourceURL");
    // "url" is not consulted beside a "sourceURL", so a bad "url" there does no harm.
    if (!track.sourceURL)
        track.sourceURL = read.url("url");
    track.album = read.string("album").value_or(QString());
    if (const auto micros = read.number("durationMicros"))
        track.duration = *micros / microsPerSecond;
    if (const auto micros = read.number("elapsedTimeMicros"))
        track.elapsed = *micros / microsPerSecond;
    if (const auto micros = read.number("timestampEpochMicros"))
        track.timestamp = *micros / microsPerSecond;
    track.rate = read.number("playbackRate").value_or(playing ? 1.0 : 0.0);
    track.prohibitsSkip = read.boolean("prohibitsSkip").value_or(false);
    if (read.failed())
        return std::nullopt;
    return track;
}

std::optional<QString> NowPlayingTrack::sourceBundle() const {
    return parentApplicationBundleIdentifier ? parentApplicationBundleIdentifier : bundleIdentifier;
}

double NowPlayingTrack::position(double at) const {
    if (!std::isfinite(duration) || duration <= 0)
        return 0;
    if (!std::isfinite(elapsed))
        return 0;
    const double effectiveRate = playing && std::isfinite(rate) && rate >= 0 ? rate : 0;
    double since = at - timestamp;
    if (std::isnan(since) || since < 0)
        since = 0;
    // A stopped track does not move, however long ago it was measured: 0 × ∞ would be NaN.
    const double moved = effectiveRate == 0 ? 0 : effectiveRate * since;
    const double position = std::max(elapsed + moved, 0.0);
    return std::min(position, duration);
}

std::optional<NowPlayingEvent> NowPlayingEvent::decode(const QByteArray& line, double now) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(line, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonValue payload = document.object().value(QLatin1StringView("payload"));
    if (!payload.isObject())
        return std::nullopt;
    std::optional<NowPlayingTrack> track = NowPlayingTrack::decode(payload.toObject(), now);
    if (!track)
        return std::nullopt;
    return NowPlayingEvent{std::move(*track)};
}

void NowPlayingState::update(const std::optional<NowPlayingTrack>& track, double now) {
    if (!track || track->title.isEmpty() || track->playing) {
        m_pausedAt.reset();
    } else if (!m_pausedAt || !m_track || m_track->title != track->title ||
               m_track->sourceBundle() != track->sourceBundle()) {
        m_pausedAt = now;
    }
    m_track = track;
}

std::optional<double> NowPlayingState::pauseDeadline() const {
    if (!m_pausedAt)
        return std::nullopt;
    return *m_pausedAt + pauseGrace;
}

bool NowPlayingState::isVisible(double at) const {
    if (!m_track || m_track->title.isEmpty())
        return false;
    if (m_track->playing)
        return true;
    // Compared with the deadline itself, so a re-evaluation scheduled at the deadline always
    // finds the track hidden; `at - pausedAt < 30` can round to just below 30 there.
    const std::optional<double> deadline = pauseDeadline();
    return deadline && at < *deadline;
}

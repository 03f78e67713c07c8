#pragma once

// Real mpv players, with the MPRIS plugin, on the session bus: they play tones the test writes
// with ffmpeg, so that titles, durations and covers are known.

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <memory>
#include <vector>

class MpvPlayers {
public:
    MpvPlayers() {
        QProcess listing;
        listing.start(QStringLiteral("dpkg"), {QStringLiteral("-L"), QStringLiteral("mpv-mpris")});
        if (!listing.waitForFinished())
            return;
        for (const QByteArray& line : listing.readAllStandardOutput().split('\n')) {
            if (line.endsWith("/mpris.so") && QFile::exists(QString::fromUtf8(line)))
                m_plugin = QString::fromUtf8(line);
        }
    }
    ~MpvPlayers() { stopAll(); }

    // What this machine lacks for real players, or empty when it has everything.
    QString missing() const {
        for (const char* tool : {"mpv", "ffmpeg", "dpkg"}) {
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                return QStringLiteral("%1 is not installed").arg(tool);
        }
        return m_plugin.isEmpty() ? QStringLiteral("mpv-mpris is not installed") : QString();
    }

    QString filePath(const QString& name) const { return m_media.filePath(name); }

    // A 60 s sine tone tagged with `title`, by the artist "Oscillator" on the album "Sines".
    bool writeTone(const QString& name, const QString& title, int frequency) {
        return makeFolderFor(name) &&
               ffmpeg({QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                       QStringLiteral("sine=frequency=%1:duration=60").arg(frequency),
                       QStringLiteral("-metadata"), QStringLiteral("title=%1").arg(title),
                       QStringLiteral("-metadata"), QStringLiteral("artist=Oscillator"),
                       QStringLiteral("-metadata"), QStringLiteral("album=Sines"), filePath(name)});
    }

    // A plain red 32 x 32 image; the plugin offers a cover found beside the playing file.
    bool writeCover(const QString& name) {
        return makeFolderFor(name) &&
               ffmpeg({QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                       QStringLiteral("color=c=red:size=32x32"), QStringLiteral("-frames:v"),
                       QStringLiteral("1"), filePath(name)});
    }

    // A player of the written `files` in order, silent and without a window.
    QProcess* start(const QStringList& files, bool paused) {
        auto player = std::make_unique<QProcess>();
        QStringList arguments = {
            QStringLiteral("--no-config"),    QStringLiteral("--no-video"),
            QStringLiteral("--ao=null"),      QStringLiteral("--idle=no"),
            QStringLiteral("--really-quiet"), QStringLiteral("--script=") + m_plugin};
        if (paused)
            arguments.append(QStringLiteral("--pause"));
        for (const QString& file : files)
            arguments.append(filePath(file));
        player->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        player->setStandardOutputFile(QProcess::nullDevice());
        player->start(QStringLiteral("mpv"), arguments);
        m_players.push_back(std::move(player));
        return m_players.back().get();
    }

    void stopAll() {
        for (const auto& player : m_players) {
            player->kill();
            player->waitForFinished();
        }
        m_players.clear();
    }

    // The MPRIS name that the given player owns, or empty while it has none.
    static QString busNameOf(const QProcess& player) {
        QDBusConnectionInterface* bus = QDBusConnection::sessionBus().interface();
        for (const QString& name : bus->registeredServiceNames().value()) {
            if (name.startsWith(QStringLiteral("org.mpris.MediaPlayer2.mpv")) &&
                bus->servicePid(name).value() == uint(player.processId()))
                return name;
        }
        return {};
    }

private:
    bool makeFolderFor(const QString& name) const {
        return m_media.isValid() && QDir(m_media.path()).mkpath(QFileInfo(filePath(name)).path());
    }

    static bool ffmpeg(const QStringList& arguments) {
        QProcess process;
        process.start(QStringLiteral("ffmpeg"),
                      QStringList{QStringLiteral("-loglevel"), QStringLiteral("error"),
                                  QStringLiteral("-y")} +
                          arguments);
        return process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit &&
               process.exitCode() == 0;
    }

    QTemporaryDir m_media;
    QString m_plugin;
    std::vector<std::unique_ptr<QProcess>> m_players;
};

#pragma once

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Stand-ins for the now-playing adapter: shell scripts the test writes into its own folder.
class FakeAdapters {
public:
    bool isValid() const { return m_folder.isValid(); }
    QString path(const QString& name) const { return m_folder.filePath(name); }

    // An executable script running `body` under /bin/sh; returns its path.
    QString script(const QString& name, const QByteArray& body) const {
        QFile file(path(name));
        if (!file.open(QIODevice::WriteOnly))
            return {};
        file.write("#!/bin/sh\n" + body + '\n');
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return file.fileName();
    }

    // An adapter whose stream is whatever the test writes to `feed()`: it relays a named pipe.
    QString fed() {
        const QString pipe = path(QStringLiteral("feed"));
        if (mkfifo(QFile::encodeName(pipe).constData(), 0600) != 0)
            return {};
        return script(QStringLiteral("fed"), "exec cat '" + QFile::encodeName(pipe) + "'");
    }

    // True once the fed adapter reads its pipe; the test keeps the writing end open, so the
    // stream never ends on its own.
    bool openFeed() {
        if (m_feed >= 0)
            return true;
        m_feed = ::open(QFile::encodeName(path(QStringLiteral("feed"))).constData(),
                        O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (m_feed < 0)
            return false;
        fcntl(m_feed, F_SETFL, 0);
        return true;
    }
    bool feed(const QByteArray& bytes) const {
        return m_feed >= 0 && ::write(m_feed, bytes.constData(), bytes.size()) == bytes.size();
    }
    ~FakeAdapters() {
        if (m_feed >= 0)
            ::close(m_feed);
    }

    // One event line of the stream; `payload` extends the track's title and playing state.
    static QByteArray line(const QString& title, bool playing, QJsonObject payload = {}) {
        payload.insert(QStringLiteral("title"), title);
        payload.insert(QStringLiteral("playing"), playing);
        return QJsonDocument(QJsonObject{{QStringLiteral("payload"), payload}})
                   .toJson(QJsonDocument::Compact) +
               '\n';
    }

private:
    QTemporaryDir m_folder;
    int m_feed = -1;
};

// The program's own child processes that have not been reaped, zombies included.
inline QList<int> childProcesses() {
    QList<int> children;
    const QString self = QString::number(getpid());
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // The parent follows the command name, which is in parentheses and may hold spaces.
        const QByteArray text = stat.readAll();
        const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1 && fields.at(1) == self.toLatin1())
            children.append(entry.toInt());
    }
    return children;
}

/*
 * Keeps the login setting in one desktop file and nowhere else. Registering writes the file,
 * unregistering deletes it, and status() parses what is on disk at that moment, so changes made by
 * other programs count too.
 */
#include "AutostartEntry.h"

#include "PrivateFiles.h"
#include "XdgFolders.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>

#include <utility>

AutostartEntry::AutostartEntry(QString folder, QString executable)
    : m_folder(std::move(folder))
    , m_executable(std::move(executable)) {}

AutostartEntry AutostartEntry::standard() {
    return AutostartEntry(XdgFolders::configHome() + QStringLiteral("/autostart"),
                          QCoreApplication::applicationFilePath());
}

QString AutostartEntry::filePath() const {
    return m_folder + QStringLiteral("/studio.hushwell.vantorel.desktop");
}

LoginItem::Status AutostartEntry::status() const {
    QFile file(filePath());
    // A file that cannot be opened is reported like a missing one.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return Status::notRegistered;
    bool startsUs = false;
    bool hidden = false;
    bool inEntry = false;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        // Other groups, such as [Desktop Action new], can have Exec lines of their own, so keys
        // count only under the main group. If a key is repeated there, the last one decides.
        if (line.startsWith(u'['))
            inEntry = line == QLatin1String("[Desktop Entry]");
        else if (inEntry && line.startsWith(QLatin1String("Exec=")))
            startsUs = QProcess::splitCommand(line.mid(5)).value(0) == m_executable;
        else if (inEntry && line.startsWith(QLatin1String("Hidden=")))
            hidden = line.mid(7).trimmed() == QLatin1String("true");
    }
    return startsUs && !hidden ? Status::enabled : Status::notRegistered;
}

std::optional<QString> AutostartEntry::registerItem() const {
    QString quoted = m_executable;
    // Backslashes must be doubled first. The other way round, the backslash just put before a
    // quote would be doubled too, and a"b would come out as a\\"b.
    quoted.replace(u'\\', QLatin1String("\\\\")).replace(u'"', QLatin1String("\\\""));
    const QString entry = QStringLiteral("[Desktop Entry]\n"
                                         "Type=Application\n"
                                         "Name=Vantorel\n"
                                         "Exec=\"%1\"\n"
                                         "X-GNOME-Autostart-enabled=true\n")
                              .arg(quoted);
    QString error;
    // The folder may not exist yet, so it is made before the file is written; if that fails,
    // nothing is written and its error is returned.
    if (!PrivateFiles::makeFolder(m_folder, &error) ||
        !PrivateFiles::writeAtomically(filePath(), entry.toUtf8(), &error))
        return error;
    return std::nullopt;
}

std::optional<QString> AutostartEntry::unregisterItem() const {
    QFile file(filePath());
    // A file that is already gone counts as success, so unregistering twice does no harm.
    if (!file.exists() || file.remove())
        return std::nullopt;
    return file.errorString();
}

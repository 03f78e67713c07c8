#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtGlobal>

// The contents of `path` under tests/fixtures; a missing fixture ends the run.
inline QByteArray fixture(const QString& path) {
    QFile file(QStringLiteral(VANTOREL_FIXTURES "/") + path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(path));
    return file.readAll();
}

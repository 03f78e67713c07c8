#include "TerminationSignals.h"

#include <QProcess>
#include <QtTest>

#include <csignal>
#include <unistd.h>

class TerminationSignalsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TerminationSignals::survivePeerLoss(); }

    // The X server dying under a write is such a peer: the write fails and the program lives on.
    void aWriteToAGonePeerFails() {
        int ends[2];
        QCOMPARE(::pipe(ends), 0);
        ::close(ends[0]);
        errno = 0;
        QCOMPARE(::write(ends[1], "x", 1), ssize_t(-1));
        QCOMPARE(errno, EPIPE);
        ::close(ends[1]);
    }

    // A program started from here, the now-playing adapter among them, still ends on a closed
    // pipe as any program does.
    void childrenKeepTheDefault() {
        QProcess child;
        child.start(
            QStringLiteral("/bin/sh"),
            {QStringLiteral("-c"), QStringLiteral("grep -E '^Sig(Ign|Cgt):' /proc/self/status")});
        QVERIFY(child.waitForFinished(5000));
        const QList<QByteArray> lines = child.readAllStandardOutput().trimmed().split('\n');
        QCOMPARE(lines.size(), 2);
        const quint64 pipeBit = quint64(1) << (SIGPIPE - 1);
        for (const QByteArray& line : lines) {
            bool ok = false;
            const quint64 mask = line.split('\t').last().trimmed().toULongLong(&ok, 16);
            QVERIFY2(ok, line.constData());
            QVERIFY2(!(mask & pipeBit), line.constData());
        }
    }
};

QTEST_GUILESS_MAIN(TerminationSignalsTest)
#include "tst_terminationsignals.moc"

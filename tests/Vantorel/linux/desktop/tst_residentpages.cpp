#include "KernelFiles.h"
#include "ResidentPages.h"

#include <QTemporaryFile>
#include <QtTest>

#include <sys/mman.h>
#include <unistd.h>

namespace {

constexpr qsizetype pages = 16;
const qsizetype pageSize = sysconf(_SC_PAGESIZE);

// A mapping of a file of `pages` pages that reads 'f' throughout.
class MappedFile {
public:
    explicit MappedFile(int protection) {
        if (!m_file.open() || !m_file.write(QByteArray(pages * pageSize, 'f')) || !m_file.flush())
            qFatal("cannot write %s", qPrintable(m_file.fileName()));
        m_data = static_cast<char*>(
            mmap(nullptr, size_t(pages * pageSize), protection, MAP_PRIVATE, m_file.handle(), 0));
        if (m_data == MAP_FAILED)
            qFatal("cannot map %s", qPrintable(m_file.fileName()));
    }
    ~MappedFile() { munmap(m_data, size_t(pages * pageSize)); }

    char* data() const { return m_data; }
    void touch() const {
        volatile char sum = 0;
        for (qsizetype page = 0; page < pages; ++page)
            sum = sum + m_data[page * pageSize];
    }
    // This mapping's resident kibibytes, from the process's own map.
    quint64 residentKiB() const {
        const QByteArray smaps = *KernelFiles::read(QStringLiteral("/proc/self/smaps"));
        const QByteArray start = QByteArray::number(quintptr(m_data), 16) + '-';
        const qsizetype at = smaps.indexOf("\n" + start);
        const qsizetype rss = smaps.indexOf("\nRss:", at);
        if (at < 0 || rss < 0)
            qFatal("the mapping is not in smaps");
        return smaps.mid(rss + 5, smaps.indexOf('\n', rss + 1) - rss - 5)
            .trimmed()
            .split(' ')[0]
            .toULongLong();
    }

private:
    QTemporaryFile m_file;
    char* m_data = nullptr;
};

} // namespace

class ResidentPagesTest : public QObject {
    Q_OBJECT
private slots:
    // A read-only file mapping leaves the process's memory and reads the same afterwards.
    void readOnlyFilePagesGoAndComeBack() {
        MappedFile file(PROT_READ);
        file.touch();
        QCOMPARE(file.residentKiB(), quint64(pages * pageSize / 1024));
        QVERIFY(ResidentPages::releaseFilePages() >= quint64(pages * pageSize));
        QCOMPARE(file.residentKiB(), quint64(0));
        QCOMPARE(QByteArrayView(file.data(), pages * pageSize), QByteArray(pages * pageSize, 'f'));
    }

    // Pages that differ from the file keep what was written to them: a writable mapping, and a
    // mapping written and then made read-only, as the loader does with relocated tables.
    void writtenPagesStay_data() {
        QTest::addColumn<bool>("sealed");
        QTest::newRow("writable") << false;
        QTest::newRow("made read-only after writing") << true;
    }
    void writtenPagesStay() {
        QFETCH(bool, sealed);
        MappedFile file(PROT_READ | PROT_WRITE);
        file.touch();
        file.data()[pageSize] = 'w';
        if (sealed)
            QCOMPARE(mprotect(file.data(), size_t(pages * pageSize), PROT_READ), 0);
        ResidentPages::releaseFilePages();
        QCOMPARE(file.data()[pageSize], 'w');
        QCOMPARE(file.residentKiB(), quint64(pages * pageSize / 1024));
    }
};

QTEST_GUILESS_MAIN(ResidentPagesTest)
#include "tst_residentpages.moc"

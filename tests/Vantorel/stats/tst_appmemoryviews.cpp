/*
 * Builds the system module from QML text and checks the application list it shows under the memory
 * legend: texts, meters, icons, accessibility and the reuse of rows. Data runs from a fixed source
 * through AppMemoryModel into the view's appMemory property, and the tests then look the resulting
 * items up by name. A test fills the source's rows first, then hands the model to the view and
 * switches it on with configure(true). Later samples fall due when the test moves the manual clock
 * by one interval, and the tests wait for their results in the event loop.
 */
#include "ViewTesting.h"

#include "AppIcon.h"
#include "AppMemoryModel.h"
#include "LiveStats.h"
#include "ManualClock.h"
#include "SymbolIcon.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPointer>
#include <QQmlProperty>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>

// The plugin is linked in statically, so without this reference the linker could drop it and the
// engine would not know the module's types.
Q_IMPORT_QML_PLUGIN(VantorelPlugin)

using namespace ViewTesting;

namespace {

// 1,048,576 bytes. The cast keeps products in 64 bits: 2048 * MiB is 2^31, which a 32-bit int
// cannot hold.
constexpr quint64 MiB = quint64(1) << 20;

// Answers every sample with the same rows, at once.
class FixedApps : public AppMemorySource {
public:
    // Read anew at each sample, so a test can replace the rows between two clock steps.
    QList<AppMemoryRow> rows;
    QList<AppMemoryRow> sample(int) override { return rows; }
    // Exactly 1 GiB, which makes the meters easy to work out: 256 MiB fills a quarter.
    std::optional<quint64> physicalMemory() override { return 1024 * MiB; }
};

// The path is built from the name and serves as the entry's first and third field. A test that
// wants the same application under another name must change entry.name afterwards, because another
// name passed here gives another path.
AppMemoryRow app(const QString& name, quint64 bytes, const QString& icon) {
    const QString path = QStringLiteral("/usr/share/applications/%1.desktop").arg(name);
    return AppMemoryRow{AppMemoryEntry{path, name, path, bytes}, icon};
}

AppMemoryRow webPages(quint64 bytes) {
    return AppMemoryRow{AppMemoryEntry{AppMemoryRanking::webPagesID, AppMemoryRanking::webPagesName,
                                       std::nullopt, bytes},
                        QString()};
}

// Attached properties such as Accessible.name are out of reach of QObject::property(). The item's
// QML context is needed to resolve the attaching type; a name that does not resolve reads as an
// invalid QVariant, which turns into an empty text or false.
QVariant attached(QQuickItem* item, const char* name) {
    return QQmlProperty(item, QString::fromLatin1(name), qmlContext(item)).read();
}

// Creates the parent folder first, since QImage::save() does not, and returns false if either step
// fails. The 48 pixels match the Size=48 of the theme folder that initTestCase() declares.
bool writeIcon(const QString& path) {
    QImage image(48, 48, QImage::Format_ARGB32);
    image.fill(Qt::red);
    return QDir().mkpath(QFileInfo(path).path()) && image.save(path, "PNG");
}

} // namespace

class AppMemoryViewsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        fixAppearance();
        QVERIFY(m_data.isValid());
        // A data folder of our own with a hicolor theme holding one application icon.
        const QString share = m_data.filePath("share");
        QFile index(share + "/icons/hicolor/index.theme");
        // The folder has to exist before open(), because QFile creates the file but not its
        // parents.
        QVERIFY(QDir().mkpath(share + "/icons/hicolor"));
        QVERIFY(index.open(QIODevice::WriteOnly));
        index.write("[Icon Theme]\nName=Hicolor\nDirectories=48x48/apps\n\n"
                    "[48x48/apps]\nSize=48\nContext=Applications\nType=Threshold\n");
        // Closing writes the buffered text out, so the index is complete on disk before an icon is
        // looked up.
        index.close();
        QVERIFY(writeIcon(share + "/icons/hicolor/48x48/apps/vantorel-test-editor.png"));
        QVERIFY(writeIcon(m_data.filePath("own/editor.png")));
        // Has an image's suffix but plain text inside, for the case where a file exists and still
        // cannot be decoded. It is written out when the object goes out of scope.
        QFile notAnImage(m_data.filePath("own/notes.png"));
        QVERIFY(notAnImage.open(QIODevice::WriteOnly));
        notAnImage.write("not an image");
        // Replaces the list instead of adding to it, so that themes in the system folders it would
        // otherwise name cannot supply an icon. It has to happen before a view is created.
        qputenv("XDG_DATA_DIRS", share.toLocal8Bit());
    }

    // Runs before each test function and each data row. The raw pointer is taken before the source
    // moves into the model, and may be used until cleanup() drops that model.
    void init() {
        auto source = std::make_unique<FixedApps>();
        m_source = source.get();
        m_model = std::make_unique<AppMemoryModel>(std::move(source), m_clock);
    }
    // The views are locals of the test functions, so they are already gone when the model is
    // destroyed here.
    void cleanup() { m_model.reset(); }

    void listUnderTheMemoryMeter() {
        m_source->rows = {app("Files", 512 * MiB, ""), webPages(256 * MiB),
                          app("Terminal", 64 * MiB, "")};
        auto view = module();
        QVERIFY(view);
        // Without a model the view does not even contain the placeholder text.
        QVERIFY(items(view.get(), "appMemoryReading").isEmpty());

        view->setProperty("appMemory", QVariant::fromValue<QObject*>(m_model.get()));
        QQuickItem* memory = item(view.get(), "memorySection");
        QQuickItem* reading = item(memory, "appMemoryReading");
        QVERIFY(reading && reading->isVisible());
        // The model is attached but not switched on yet, which already counts as waiting for a
        // first sample.
        QCOMPARE(reading->property("text").toString(), "Reading…");
        QVERIFY(items(memory, "appMemoryRow").isEmpty());
        QQuickItem* list = item(memory, "appMemory");
        QQuickItem* legend = item(memory, "memoryLegend");
        // Right under the memory legend.
        QCOMPARE(memory->childItems().indexOf(list), memory->childItems().indexOf(legend) + 1);

        // The clock stays still here: the first sample is taken without waiting for an interval,
        // and only its delivery needs the event loop.
        m_model->configure(true);
        QTRY_VERIFY(m_model->loaded());
        QVERIFY(!reading->isVisible());
        const QList<QQuickItem*> rows = items(memory, "appMemoryRow");
        QCOMPARE(rows.size(), 3);
        QStringList names, sizes;
        for (QQuickItem* row : rows) {
            names.append(item(row, "appMemoryName")->property("text").toString());
            sizes.append(item(row, "appMemorySize")->property("text").toString());
        }
        QCOMPARE(names, (QStringList{"Files", "Web pages", "Terminal"}));
        // Sizes are counted in binary units: 512 MiB is 536,870,912 bytes and still reads 512 MB.
        QCOMPARE(sizes, (QStringList{"512 MB", "256 MB", "64 MB"}));
        // Each meter is the row's share of the 1 GiB, in the first palette colour.
        QQuickItem* meter = item(rows[1], "appMemoryMeter");
        QCOMPARE(meter->height(), 4.0);
        // 256 MiB of 1024 MiB is one quarter, drawn as a single segment.
        QCOMPARE(segmentWidths(meter), QList<double>{meter->width() / 4});
        QCOMPARE(segmentColor(meter), QColor("red"));
        // The row speaks for both of its texts, so the two labels are left out of the
        // accessibility tree and are not read twice.
        QCOMPARE(attached(rows[0], "Accessible.name").toString(), "Files, 512 MB");
        QVERIFY(attached(item(rows[0], "appMemoryName"), "Accessible.ignored").toBool());
        QVERIFY(attached(item(rows[0], "appMemorySize"), "Accessible.ignored").toBool());

        // Switched off, the list empties and reads "Reading…" again until the next first sample.
        m_model->configure(false);
        // Checked without waiting, so configure(false) has to empty the list before it returns.
        QVERIFY(items(memory, "appMemoryRow").isEmpty());
        QVERIFY(reading->isVisible());
        QVERIFY(view->setProperty("appMemory", QVariant::fromValue<AppMemoryModel*>(nullptr)));
        QVERIFY(!list->isVisible());
    }

    // A row stands for one application: while the same applications keep their order, a sample
    // refreshes their rows in place; another order or another application builds them anew.
    void samplesRefreshTheRowsOfTheSameApps() {
        m_source->rows = {app("Files", 512 * MiB, ""), app("Terminal", 64 * MiB, "")};
        auto view = module();
        view->setProperty("appMemory", QVariant::fromValue<QObject*>(m_model.get()));
        m_model->configure(true);
        QTRY_VERIFY(m_model->loaded());
        const QList<QQuickItem*> before = items(view.get(), "appMemoryRow");
        QCOMPARE(before.size(), 2);
        // These turn null when a row is destroyed. The plain pointers in the other list cannot
        // show that and must not be followed once the rows are gone.
        const QList<QPointer<QQuickItem>> kept{before[0], before[1]};

        AppMemoryRow files = app("Files", 768 * MiB, "vantorel-test-editor");
        // Only the shown name changes; the path stays, so this is still the same application and
        // its row must survive.
        files.entry.name = "Files (renamed)";
        m_source->rows = {files, app("Terminal", 256 * MiB, "")};
        m_clock.advance(AppMemoryModel::interval.count());
        // Waiting for the new size shows that the second sample has arrived, so the checks below
        // can read the rows directly.
        QTRY_COMPARE(item(view.get(), "appMemorySize")->property("text").toString(), "768 MB");
        QVERIFY(kept[0] && kept[1]);
        QCOMPARE(items(view.get(), "appMemoryRow"), before);
        QCOMPARE(item(before[0], "appMemoryName")->property("text").toString(), "Files (renamed)");
        QVERIFY(item(before[0], "appMemoryIcon")->isVisible());
        // 768 of 1024 MiB is three quarters; the meter is as wide as the row itself.
        QCOMPARE(segmentWidths(item(before[0], "appMemoryMeter")),
                 QList<double>{before[0]->width() * 3 / 4});
        QCOMPARE(attached(before[0], "Accessible.name").toString(), "Files (renamed), 768 MB");
        QCOMPARE(item(before[1], "appMemorySize")->property("text").toString(), "256 MB");
        QVERIFY(!item(before[1], "appMemoryIcon")->isVisible());

        // The same two applications in the opposite order, which is enough to replace both rows.
        m_source->rows = {app("Terminal", 900 * MiB, ""), app("Files", 768 * MiB, "")};
        m_clock.advance(AppMemoryModel::interval.count());
        QTRY_VERIFY(!kept[0] && !kept[1]);
        QList<QQuickItem*> rows = items(view.get(), "appMemoryRow");
        QCOMPARE(rows.size(), 2);
        QCOMPARE(item(rows[0], "appMemoryName")->property("text").toString(), "Terminal");
        QCOMPARE(item(rows[1], "appMemoryName")->property("text").toString(), "Files");

        m_source->rows = {app("Files", 256 * MiB, "")};
        m_clock.advance(AppMemoryModel::interval.count());
        QTRY_COMPARE(items(view.get(), "appMemoryRow").size(), 1);
        QCOMPARE(item(view.get(), "appMemoryName")->property("text").toString(), "Files");
    }

    void longNamesShortenInTheMiddle() {
        m_source->rows = {app("A very long application name that cannot fit", 2048 * MiB, "")};
        auto view = module();
        view->setProperty("appMemory", QVariant::fromValue<QObject*>(m_model.get()));
        m_model->configure(true);
        QTRY_VERIFY(m_model->loaded());
        QQuickItem* row = item(view.get(), "appMemoryRow");
        QQuickItem* name = item(row, "appMemoryName");
        QQuickItem* size = item(row, "appMemorySize");
        // 2048 MiB is 2.0 GB; the decimal separator comes from the default locale, so the expected
        // text is built with it too.
        QCOMPARE(size->property("text").toString(), QLocale().toString(2.0, 'f', 1) + " GB");
        QCOMPARE(name->property("elide").toInt(), int(Qt::ElideMiddle));
        // The elide mode alone is just a setting; this shows that the name really was cut.
        QVERIFY(name->property("truncated").toBool());
        // The name has to end 16 units before the size begins, give or take half a unit for
        // fractional positions: with the size at 200 it may reach 184.5.
        QVERIFY(name->x() + name->width() + 4 + 12 <= size->x() + 0.5);
    }

    // An empty symbol column means that the application's own icon is expected; otherwise the
    // column names the generic symbol shown in its place.
    void icons_data() {
        QTest::addColumn<QString>("icon");
        QTest::addColumn<bool>("web");
        QTest::addColumn<QString>("symbol");
        QTest::newRow("theme icon") << "vantorel-test-editor" << false << "";
        QTest::newRow("image file") << m_data.filePath("own/editor.png") << false << "";
        QTest::newRow("theme lacks it") << "vantorel-test-missing" << false << "app";
        QTest::newRow("file missing") << m_data.filePath("own/missing.png") << false << "app";
        QTest::newRow("file is no image") << m_data.filePath("own/notes.png") << false << "app";
        QTest::newRow("entry names none") << "" << false << "app";
        // Has no icon name, just like the row before it, so the globe must come from the entry
        // being the web pages one.
        QTest::newRow("web pages") << "" << true << "globe";
    }
    void icons() {
        QFETCH(QString, icon);
        QFETCH(bool, web);
        QFETCH(QString, symbol);
        m_source->rows = {web ? webPages(MiB) : app("Editor", MiB, icon)};
        auto view = module();
        view->setProperty("appMemory", QVariant::fromValue<QObject*>(m_model.get()));
        m_model->configure(true);
        QTRY_VERIFY(m_model->loaded());
        QQuickItem* row = item(view.get(), "appMemoryRow");
        QQuickItem* own = item(row, "appMemoryIcon");
        QQuickItem* generic = item(row, "appMemorySymbol");
        // Exactly one of the two items may show. The other one still exists, which is why its size
        // can be checked in both cases.
        QCOMPARE(own->isVisible(), symbol.isEmpty());
        QCOMPARE(generic->isVisible(), !symbol.isEmpty());
        QCOMPARE(own->size(), QSizeF(14, 14));
        if (!symbol.isEmpty()) {
            QCOMPARE(generic->property("name").toString(), symbol);
            // Drawn from the theme or, without it, from the program's own drawing.
            QVERIFY(!SymbolIcon::file(symbol).isEmpty());
        }
    }

private:
    // Returns a new view that the caller owns, with appMemory left unset. Red comes first in the
    // palette, and that is the colour the meter check expects.
    std::unique_ptr<QQuickItem> module() {
        return create(m_engine, "SystemModule { width: 260; colors: ['red', 'green', 'blue'] }",
                      {{"stats", QVariant::fromValue<QObject*>(&m_stats)}});
    }

    QQmlEngine m_engine;
    QTemporaryDir m_data;
    ManualClock m_clock;
    SystemStats m_stats;
    // Borrowed from the model, see init().
    FixedApps* m_source = nullptr;
    std::unique_ptr<AppMemoryModel> m_model;
};

QTEST_MAIN(AppMemoryViewsTest)
#include "tst_appmemoryviews.moc"

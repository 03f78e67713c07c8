#include "ViewEngine.h"

#include <QDir>
#include <QDirIterator>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

Q_IMPORT_QML_PLUGIN(VantorelPlugin)

// The program loads its views compiled ahead of time, which skips some of the checks Qt makes
// when it compiles a view from its source; Qt falls back to the source whenever the compiled
// form is not taken, so every view must also compile that way.
class ViewSourcesTest : public QObject {
    Q_OBJECT
private slots:
    void compilesFromItsSource_data() {
        QTest::addColumn<QString>("path");
        // The views live beside their modules' models.
        QDirIterator views(QStringLiteral(VANTOREL_QML_SOURCES), {QStringLiteral("*.qml")},
                           QDir::Files, QDirIterator::Subdirectories);
        int count = 0;
        while (views.hasNext()) {
            const QString path = views.next();
            QTest::newRow(qPrintable(views.fileName())) << path;
            ++count;
        }
        QVERIFY(count > 0);
    }

    void compilesFromItsSource() {
        QFETCH(QString, path);
        QQmlEngine engine;
        ViewEngine::prepare(engine);
        QQmlComponent component(&engine, QUrl::fromLocalFile(path));
        QTRY_VERIFY(!component.isLoading());
        QVERIFY2(component.isReady(), qPrintable(component.errorString()));
    }
};

QTEST_MAIN(ViewSourcesTest)
#include "tst_viewsources.moc"

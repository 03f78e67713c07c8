#include "ViewEngine.h"

#include <QDir>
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
        const QDir folder(QStringLiteral(VANTOREL_QML_SOURCES));
        const QStringList names = folder.entryList({QStringLiteral("*.qml")}, QDir::Files);
        QVERIFY(!names.isEmpty());
        for (const QString& name : names)
            QTest::newRow(qPrintable(name)) << folder.filePath(name);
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

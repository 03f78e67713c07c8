/*
 * Checks that a DisplayValue<T> cell signals changed() when an assignment alters its value and
 * stays silent when it does not. A shared template, checkGate, takes one cell through equal,
 * different, repeated and returning assignments for strings, lists, an enum and a gadget. Two
 * further tests look at the `value` property as QML meets it and at two cells side by side.
 */
#include "DisplayValue.h"

#include <QMetaProperty>
#include <QSignalSpy>
#include <QtTest>

namespace Fixture {
Q_NAMESPACE

enum class Pressure { normal, warning, critical };
Q_ENUM_NS(Pressure)

struct Reading {
    Q_GADGET
    Q_PROPERTY(QString label MEMBER label)
    Q_PROPERTY(double fraction MEMBER fraction)

public:
    QString label;
    double fraction = 0;
    // Compares label and fraction; QCOMPARE on a Reading needs this operator.
    bool operator==(const Reading&) const = default;
};
} // namespace Fixture

using namespace Fixture;

class TestDisplayValue : public QObject {
    Q_OBJECT

    // `equal` is built separately from `initial`, so the gate must compare values, not identity.
    template <class T> static void checkGate(const T& initial, const T& equal, const T& different) {
        DisplayValue<T> cell(initial);
        // A class template cannot carry Q_OBJECT, so signal and property are reached through the
        // DisplayCell base.
        DisplayCell& face = cell;
        QSignalSpy changed(&face, &DisplayCell::changed);

        QVERIFY(!cell.assign(equal));
        QCOMPARE(changed.count(), 0);
        QCOMPARE(cell.value(), initial);

        QVERIFY(cell.assign(different));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(cell.value(), different);
        const QVariant read = face.property("value");
        // value<T>() may convert from another type, so the stored type is checked first.
        QCOMPARE(read.metaType(), QMetaType::fromType<T>());
        QCOMPARE(read.value<T>(), different);

        // The gate must compare with the latest value, not the one given at construction.
        QVERIFY(!cell.assign(different));
        QCOMPARE(changed.count(), 1);

        QVERIFY(cell.assign(initial));
        QCOMPARE(changed.count(), 2);
        QCOMPARE(face.property("value").value<T>(), initial);
    }

private slots:
    void gatesStrings() { checkGate<QString>("Unavailable", QString("Unavail") + "able", "37%"); }

    void gatesFractionLists() {
        // 1.0 / 512 is exact in binary, so 0.501953125 against 0.5 is a small but real change.
        checkGate<QList<double>>({0.25, 0.5}, QList<double>{0.25} + QList<double>{0.5},
                                 {0.25, 0.5 + 1.0 / 512});
    }

    void gatesEnums() { checkGate(Pressure::normal, Pressure::normal, Pressure::critical); }

    void gatesGadgets() {
        // The first call differs in fraction, the second in label, so either field alone must open
        // the gate.
        checkGate(Reading{"Swap", 0.5}, Reading{QString("Sw") + "ap", 0.5}, Reading{"Swap", 0.75});
        checkGate(Reading{"Swap", 0.5}, Reading{"Swap", 0.5}, Reading{"Wired", 0.5});
    }

    // QML binds to `value` and re-reads it on `changed()`; it must not be able to write it.
    void exposesReadOnlyNotifyingValueProperty() {
        DisplayValue<QString> cell("—");
        const QMetaObject* meta = cell.metaObject();
        const QMetaProperty property = meta->property(meta->indexOfProperty("value"));
        QVERIFY(property.isValid());
        QVERIFY(property.isReadable());
        QVERIFY(!property.isWritable());
        QVERIFY(property.hasNotifySignal());
        QCOMPARE(property.notifySignal().methodSignature(), QByteArray("changed()"));
        QCOMPARE(property.read(&cell), QVariant(QString("—")));
        QVERIFY(!cell.setProperty("value", QString("37%")));
        QCOMPARE(cell.value(), QString("—"));
    }

    void siblingCellsNotifyIndependently() {
        DisplayValue<QString> cpu("Unavailable");
        DisplayValue<QString> gpu("Unavailable");
        QSignalSpy cpuChanged(&cpu, &DisplayCell::changed);
        QSignalSpy gpuChanged(&gpu, &DisplayCell::changed);
        cpu.assign("12%");
        gpu.assign("Unavailable");
        QCOMPARE(cpuChanged.count(), 1);
        QCOMPARE(gpuChanged.count(), 0);
    }
};

QTEST_GUILESS_MAIN(TestDisplayValue)
#include "tst_displayvalue.moc"

/*
 * Gives PropertyList::read small XML property lists, some from fixture files, and compares the
 * value tree it returns. The helpers build the documents, and describe() turns the result into
 * text that shows the type of each number. Two kinds of failure are kept apart: a value that
 * cannot be understood becomes an invalid QVariant in its place, while a malformed or too deeply
 * nested document gives no result at all.
 */
#include "PropertyList.h"

#include "Fixtures.h"

#include <QtTest>

#include <cmath>

namespace {

QByteArray plist(const QByteArray& root) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n" + root +
           "\n</plist>\n";
}

QByteArray dictionary(const QByteArray& body) {
    return plist("<dict>" + body + "</dict>");
}

// With depth 2 and the tag array, the inner text ends up inside two arrays. The tag must be a bare
// name, as the closing tags repeat it.
QByteArray nested(int depth, const QByteArray& inner, const QByteArray& tag) {
    return ("<" + tag + ">").repeated(depth) + inner + ("</" + tag + ">").repeated(depth);
}

// The value with its types: u and i mark unsigned and signed integers, r reals; an invalid value
// reads "missing".
QString describe(const QVariant& value) {
    // The stored type decides, not what the value could be converted to, so true, 1 and "1" give
    // different texts.
    switch (value.typeId()) {
    case QMetaType::QVariantMap: {
        QStringList entries;
        // The local copy keeps both iterators on one map. QVariantMap is ordered by key, so the
        // text does not depend on the order in the document.
        const QVariantMap map = value.toMap();
        for (auto entry = map.cbegin(); entry != map.cend(); ++entry)
            entries.append(entry.key() + QStringLiteral(": ") + describe(entry.value()));
        return QLatin1Char('{') + entries.join(QStringLiteral(", ")) + QLatin1Char('}');
    }
    case QMetaType::QVariantList: {
        QStringList items;
        for (const QVariant& item : value.toList())
            items.append(describe(item));
        return QLatin1Char('[') + items.join(QStringLiteral(", ")) + QLatin1Char(']');
    }
    case QMetaType::QString:
        return QLatin1Char('"') + value.toString() + QLatin1Char('"');
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QMetaType::ULongLong:
        return QStringLiteral("u") + QString::number(value.toULongLong());
    case QMetaType::LongLong:
        return QStringLiteral("i") + QString::number(value.toLongLong());
    case QMetaType::Double:
        // 17 significant digits tell any two doubles apart, and the g format adds no trailing
        // zeros, so 0.5 stays 0.5.
        return QStringLiteral("r") + QString::number(value.toDouble(), 'g', 17);
    default:
        // A valid value of a type not listed above, such as int, reads "unexpected" and fails the
        // row.
        return value.isValid() ? QStringLiteral("unexpected") : QStringLiteral("missing");
    }
}

} // namespace

class TestPropertyList : public QObject {
    Q_OBJECT

private slots:
    void read_data() {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("expected");
        const QString refused = QStringLiteral("refused");

        QTest::newRow("dictionary sorted by key")
            << dictionary("<key>Running</key><integer>1</integer>"
                          "<key>Name</key><string>A &amp; B</string>")
            << "{Name: \"A & B\", Running: u1}";
        QTest::newRow("array at the top")
            << plist("<array><true/><false/><string/><dict/><array/></array>")
            << "[true, false, \"\", {}, []]";
        QTest::newRow("value without a key is skipped, a key without a value dropped")
            << dictionary("<string>stray</string><key>a</key><true/><key>b</key>") << "{a: true}";

        // Non-negative integers come back unsigned, which lets 2^64 - 1 through; negative ones are
        // signed.
        QTest::newRow("integers") << plist("<array><integer>12</integer><integer>-3</integer>"
                                           "<integer> +7 </integer>"
                                           "<integer>18446744073709551615</integer></array>")
                                  << "[u12, i-3, u7, u18446744073709551615]";
        // 2^64 does not fit an unsigned 64-bit integer, so it is read as a double instead of
        // wrapping to 0.
        QTest::newRow("integer beyond 64 bits keeps its magnitude")
            << plist("<integer>18446744073709551616</integer>") << "r1.8446744073709552e+19";
        QTest::newRow("integers that are not")
            << plist("<array><integer>12abc</integer><integer></integer><integer>-</integer>"
                     "<integer>1.5</integer></array>")
            << "[missing, missing, missing, missing]";
        QTest::newRow("reals") << plist("<array><real>0.5</real><real> 1e3 </real>"
                                        "<real>-Infinity</real><real>+inf</real>"
                                        "<real>most</real></array>")
                               << "[r0.5, r1000, r-inf, rinf, missing]";
        // Each unreadable element still takes its place in the array. In the widget a part holds
        // another part, so the skip has to follow the nesting.
        QTest::newRow("dates, data and unknown elements read as missing")
            << plist("<array><date>2025-01-01T00:00:00Z</date><data>Q29weWluZw==</data>"
                     "<widget><part><part/></part></widget></array>")
            << "[missing, missing, missing]";
        // The depth limit does not apply to what is skipped: 5000 unknown elements are passed over
        // here, while 5000 arrays are refused further down.
        QTest::newRow("deep unknown element is skipped")
            << dictionary("<key>Deep</key>" + nested(5000, "", "x") +
                          "<key>Running</key><integer>1</integer>")
            << "{Deep: missing, Running: u1}";
        QTest::newRow("nesting within bounds")
            << dictionary("<key>Deep</key>" + nested(20, "<true/>", "array"))
            << "{Deep: " + QString("[").repeated(20) + "true" + QString("]").repeated(20) + "}";
        // The root dictionary is the first level, so 30 arrays put the value at the 32nd.
        QTest::newRow("nesting at the bound")
            << dictionary("<key>Deep</key>" + nested(30, "<true/>", "array"))
            << "{Deep: " + QString("[").repeated(30) + "true" + QString("]").repeated(30) + "}";

        QTest::newRow("empty") << QByteArray() << refused;
        QTest::newRow("plain text") << QByteArray("Backup session status: idle\n") << refused;
        QTest::newRow("binary property list") << QByteArray("bplist00\xd1\x01\x02", 11) << refused;
        QTest::newRow("root element not a property list") << QByteArray("<dict/>") << refused;
        QTest::newRow("property list without a value") << plist("") << refused;
        QTest::newRow("element inside a string") << plist("<string><b/></string>") << refused;
        QTest::newRow("truncated output") << fixture("tmutil/status-truncated.plist") << refused;
        // The dictionary is complete, but the reader has to go on to the end of the data and drop
        // the value when something invalid follows.
        QTest::newRow("trailing garbage")
            << dictionary("<key>Running</key><integer>1</integer>") + "<plist>" << refused;
        QTest::newRow("entities are refused, not expanded")
            << fixture("tmutil/status-entity-bomb.plist") << refused;
        // The reference makes the whole document refused, however harmless its text; the phase is
        // not merely read as missing.
        QTest::newRow("small declared entity is not expanded")
            << QByteArray("<?xml version=\"1.0\"?>\n<!DOCTYPE plist [<!ENTITY p \"Copying\">]>\n"
                          "<plist version=\"1.0\"><dict><key>Running</key><integer>1</integer>"
                          "<key>BackupPhase</key><string>&p;</string></dict></plist>")
            << refused;
        QTest::newRow("external entity refused")
            << fixture("tmutil/status-external-entity.plist") << refused;
        QTest::newRow("nesting beyond bounds refused")
            << dictionary("<key>Deep</key>" + nested(5000, "<true/>", "array") +
                          "<key>Running</key><integer>1</integer>")
            << refused;
        // The dictionary is level 1 and the 31 arrays are levels 2 to 32, so the value would be at
        // level 33.
        QTest::newRow("one level beyond bounds refused")
            << dictionary("<key>Deep</key>" + nested(31, "<true/>", "array")) << refused;
    }
    void read() {
        QFETCH(QByteArray, data);
        const std::optional<QVariant> root = PropertyList::read(data);
        QTEST(root ? describe(*root) : QStringLiteral("refused"), "expected");
    }

    // NaN equals nothing, not even itself, so it is tested with isnan. QVERIFY leaves the function
    // on failure, so an empty root is not dereferenced.
    void notANumber() {
        const std::optional<QVariant> root = PropertyList::read(plist("<real> NaN </real>"));
        QVERIFY(root);
        QCOMPARE(root->typeId(), QMetaType::Double);
        QVERIFY(std::isnan(root->toDouble()));
    }
};

QTEST_GUILESS_MAIN(TestPropertyList)
#include "tst_propertylist.moc"

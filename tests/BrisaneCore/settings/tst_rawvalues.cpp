/*
 * Tries out the rawValues table, which ties enum cases to text identifiers, on a small enum of its
 * own. The table is built while compiling; the tests then check that it lists its cases in the
 * order written and that from() turns an identifier back into its case, or into nothing when the
 * text does not match exactly.
 */
#include "RawValues.h"

#include <QtTest>

namespace {

enum class Tide { low, rising, high };

struct TideEntry {
    Tide value;
    const char* id;
    int height;
};

constexpr auto tides = rawValues<TideEntry>({
    {Tide::low, "low", 0},
    {Tide::rising, "rising", 1},
    {Tide::high, "high", 2},
});

// What else belongs to a case is found without a lookup, while compiling.
static_assert(tides[Tide::rising].height == 1);
// A wrong entry here stops the build, before a test can run.
static_assert(tides[Tide::high].height == 2);

} // namespace

// Lets Qt carry the optional in a test data column. The macro has to stand at global scope, hence
// after the namespace is closed.
Q_DECLARE_METATYPE(std::optional<Tide>)

class TestRawValues : public QObject {
    Q_OBJECT
private slots:
    void casesInOrder() {
        QCOMPARE(tides.cases(), (QList<Tide>{Tide::low, Tide::rising, Tide::high}));
        QStringList ids;
        for (Tide tide : tides.cases())
            ids.append(tides.id(tide));
        QCOMPARE(ids, (QStringList{"low", "rising", "high"}));
    }

    void from_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<std::optional<Tide>>("tide");
        QTest::newRow("first") << "low" << std::optional(Tide::low);
        QTest::newRow("middle") << "rising" << std::optional(Tide::rising);
        QTest::newRow("last") << "high" << std::optional(Tide::high);
        // Neither letter case, padding nor a partial match is forgiven in this and the following
        // rows.
        QTest::newRow("other letter case") << "High" << std::optional<Tide>();
        QTest::newRow("padded") << " low" << std::optional<Tide>();
        QTest::newRow("prefix of an id") << "ris" << std::optional<Tide>();
        QTest::newRow("longer than an id") << "highs" << std::optional<Tide>();
        QTest::newRow("empty") << "" << std::optional<Tide>();
    }
    void from() {
        QFETCH(QString, id);
        QFETCH(std::optional<Tide>, tide);
        QCOMPARE(tides.from(id), tide);
    }
};

QTEST_GUILESS_MAIN(TestRawValues)
#include "tst_rawvalues.moc"

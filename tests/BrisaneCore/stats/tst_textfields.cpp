/*
 * Checks the parsing of short text fields: decimal numbers, separated parts, lines, words between
 * blanks and amounts in kB. A function ending in _data fills the rows for the test of the same
 * name, which Qt Test runs once per row. An empty optional stands for refused input, so a row can
 * tell a refusal from a real zero. The parsers hand out views into the fetched text, and the tests
 * copy these into byte arrays before comparing.
 */
#include "TextFields.h"

#include <QtTest>

using OptionalCount = std::optional<quint64>;
using OptionalInt = std::optional<int>;
using Parts = QList<QByteArray>;

namespace {

// Copies each view into an array of its own, so that the result can be compared with the expected
// parts. The text behind the views must still exist when this runs.
Parts owned(const QList<QByteArrayView>& views) {
    Parts parts;
    for (QByteArrayView view : views)
        parts.append(view.toByteArray());
    return parts;
}

} // namespace

class TestTextFields : public QObject {
    Q_OBJECT
private slots:
    // Each text is read twice, as a 64-bit count and as an int, because the two differ in range: a
    // row may expect a value from one and a refusal from the other.
    void decimal_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<OptionalCount>("count");
        QTest::addColumn<OptionalInt>("number");
        QTest::newRow("zero") << QByteArray("0") << OptionalCount(0) << OptionalInt(0);
        QTest::newRow("leading zeros") << QByteArray("007") << OptionalCount(7) << OptionalInt(7);
        QTest::newRow("empty") << QByteArray() << OptionalCount() << OptionalInt();
        QTest::newRow("plus sign") << QByteArray("+1") << OptionalCount() << OptionalInt();
        QTest::newRow("minus sign") << QByteArray("-1") << OptionalCount() << OptionalInt();
        QTest::newRow("blank before") << QByteArray(" 1") << OptionalCount() << OptionalInt();
        QTest::newRow("blank after") << QByteArray("1 ") << OptionalCount() << OptionalInt();
        // The second character is a capital letter O. The valid digit before it must not come back
        // as a partial result of 2.
        QTest::newRow("letter inside") << QByteArray("2O") << OptionalCount() << OptionalInt();
        QTest::newRow("fraction") << QByteArray("1.5") << OptionalCount() << OptionalInt();
        QTest::newRow("largest int")
            << QByteArray("2147483647") << OptionalCount(2147483647) << OptionalInt(2147483647);
        // One above the largest int, 2^31 - 1: it still fits the count, but as an int it has to be
        // refused, not wrapped to a negative number.
        QTest::newRow("beyond int")
            << QByteArray("2147483648") << OptionalCount(2147483648u) << OptionalInt();
        QTest::newRow("largest count") << QByteArray("18446744073709551615")
                                       << OptionalCount(18446744073709551615u) << OptionalInt();
        // 2^64 has 20 digits, like the largest count, so checking the length is not enough. The
        // first 19 digits times ten still fit; adding the final 6 is what overflows.
        QTest::newRow("beyond 64 bits by the last digit")
            << QByteArray("18446744073709551616") << OptionalCount() << OptionalInt();
        // Ten times the largest count: here the multiplication by ten overflows, before the last
        // digit is added.
        QTest::newRow("beyond 64 bits by a digit more")
            << QByteArray("184467440737095516150") << OptionalCount() << OptionalInt();
    }
    void decimal() {
        QFETCH(QByteArray, text);
        QFETCH(OptionalCount, count);
        QFETCH(OptionalInt, number);
        QCOMPARE(TextFields::decimal(QByteArrayView(text)), count);
        QCOMPARE(TextFields::decimal<int>(QByteArrayView(text)), number);
        // Names of folders and entries are read as text, with the same rule.
        QCOMPARE(TextFields::decimal(QString::fromLatin1(text)), count);
    }

    void otherScriptsDigits() {
        // Arabic-Indic three: a digit to Unicode, never to the kernel.
        QCOMPARE(TextFields::decimal(QStringView(u"1\u0663")), OptionalCount());
        // U+FF11 is the fullwidth digit one. It stands alone, so the refusal cannot come from
        // mixing it with an ASCII digit.
        QCOMPARE(TextFields::decimal(QStringView(u"\uff11")), OptionalCount());
    }

    // The number of parts is the number of separators plus one: ",a," has two separators and gives
    // three parts, and empty text gives one empty part, not an empty list.
    void split_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<Parts>("parts");
        QTest::newRow("two parts") << QByteArray("a,b") << Parts{"a", "b"};
        QTest::newRow("empty part between") << QByteArray("a,,b") << Parts{"a", "", "b"};
        QTest::newRow("separator at the ends") << QByteArray(",a,") << Parts{"", "a", ""};
        QTest::newRow("no separator") << QByteArray("abc") << Parts{"abc"};
        QTest::newRow("empty text") << QByteArray() << Parts{""};
    }
    void split() {
        QFETCH(QByteArray, text);
        QFETCH(Parts, parts);
        QCOMPARE(owned(TextFields::split(text, ',')), parts);
    }

    // A line is complete if its newline was there. A final newline closes the last line and opens
    // no further one, so "a\nb\n" has two lines, and empty text has none, unlike split.
    void lines_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<Parts>("lines");
        QTest::addColumn<QList<bool>>("complete");
        QTest::newRow("whole lines")
            << QByteArray("a\nb\n") << Parts{"a", "b"} << QList<bool>{true, true};
        QTest::newRow("cut short")
            << QByteArray("a\nb") << Parts{"a", "b"} << QList<bool>{true, false};
        QTest::newRow("empty line kept")
            << QByteArray("a\n\nb\n") << Parts{"a", "", "b"} << QList<bool>{true, true, true};
        QTest::newRow("newline only") << QByteArray("\n") << Parts{""} << QList<bool>{true};
        QTest::newRow("empty text") << QByteArray() << Parts{} << QList<bool>{};
    }
    void lines() {
        QFETCH(QByteArray, text);
        QFETCH(Parts, lines);
        QFETCH(QList<bool>, complete);
        Parts read;
        QList<bool> whole;
        TextFields::Lines reader(text);
        // The reader fills line and returns false once nothing is left, so text and complete
        // belong to the same step and must be taken before the next call.
        for (TextFields::Line line; reader.next(line);) {
            read.append(line.text.toByteArray());
            whole.append(line.complete);
        }
        QCOMPARE(read, lines);
        QCOMPARE(whole, complete);
    }

    void words_data() {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<Parts>("words");
        QTest::newRow("spaces") << QByteArray("cpu0 1 22") << Parts{"cpu0", "1", "22"};
        QTest::newRow("runs of blanks and tabs") << QByteArray(" \t a  \tb\t ") << Parts{"a", "b"};
        QTest::newRow("blanks only") << QByteArray(" \t ") << Parts{};
        // Just spaces and tabs separate words. Text of several lines has to be cut into lines
        // first, or words from two lines stick together as here.
        QTest::newRow("newline is not a blank") << QByteArray("a\nb c") << Parts{"a\nb", "c"};
    }
    void words() {
        QFETCH(QByteArray, line);
        QFETCH(Parts, words);
        Parts read;
        TextFields::Words reader(line);
        // An empty view marks the end. It cannot be confused with a word, because runs of blanks
        // are skipped as a whole and yield no empty words.
        for (QByteArrayView word = reader.next(); !word.isEmpty(); word = reader.next())
            read.append(word.toByteArray());
        QCOMPARE(read, words);
    }

    // The count is the number in front of the unit, and bytes is that number times 1024. Both are
    // empty if the unit is missing, different, repeated or not set apart by a blank.
    void kibibytes_data() {
        QTest::addColumn<QByteArray>("field");
        QTest::addColumn<OptionalCount>("count");
        QTest::addColumn<OptionalCount>("bytes");
        QTest::newRow("status padding")
            << QByteArray("\t  1000 kB") << OptionalCount(1000) << OptionalCount(1000 * 1024);
        QTest::newRow("tab before the unit")
            << QByteArray("5\tkB") << OptionalCount(5) << OptionalCount(5 * 1024);
        QTest::newRow("blanks after the unit")
            << QByteArray(" 5 kB \t") << OptionalCount(5) << OptionalCount(5 * 1024);
        QTest::newRow("zero") << QByteArray("0 kB") << OptionalCount(0) << OptionalCount(0);
        QTest::newRow("no unit") << QByteArray(" 2") << OptionalCount() << OptionalCount();
        QTest::newRow("other unit") << QByteArray(" 2 MB") << OptionalCount() << OptionalCount();
        QTest::newRow("unit twice") << QByteArray(" 2 kB kB") << OptionalCount() << OptionalCount();
        QTest::newRow("unit without number")
            << QByteArray(" kB") << OptionalCount() << OptionalCount();
        QTest::newRow("unit joined to the number")
            << QByteArray("2kB") << OptionalCount() << OptionalCount();
        QTest::newRow("negative") << QByteArray(" -2 kB") << OptionalCount() << OptionalCount();
        QTest::newRow("line break before the unit")
            << QByteArray("2\nkB") << OptionalCount() << OptionalCount();
        // 2^54 - 1 is the largest count whose bytes fit into 64 bits: times 1024 it gives 2^64 -
        // 1024.
        QTest::newRow("largest in bytes")
            << QByteArray("18014398509481983 kB") << OptionalCount(18014398509481983u)
            << OptionalCount(18014398509481983u * 1024);
        // 2^54 times 1024 is 2^64, which would wrap to 0. The count itself is valid, so only the
        // bytes are refused.
        QTest::newRow("beyond 64 bits in bytes")
            << QByteArray("18014398509481984 kB") << OptionalCount(18014398509481984u)
            << OptionalCount();
    }
    void kibibytes() {
        QFETCH(QByteArray, field);
        QFETCH(OptionalCount, count);
        QFETCH(OptionalCount, bytes);
        QCOMPARE(TextFields::kibibyteCount(field), count);
        QCOMPARE(TextFields::kibibytes(field), bytes);
        // Feeds the optional count in directly: an empty count must give empty bytes, and both
        // ways to the bytes must agree for each row.
        QCOMPARE(TextFields::bytesFromKibibytes(count), bytes);
    }

    void trimmedBlanks() {
        QCOMPARE(TextFields::trimmedBlanks(QByteArrayView(" \tname \t")), QByteArrayView("name"));
        QCOMPARE(TextFields::trimmedBlanks(QStringView(u"\t key ")), QStringView(u"key"));
        // Unlike Qt's trimmed(), line breaks stay: they end lines, they do not pad fields.
        QCOMPARE(TextFields::trimmedBlanks(QByteArrayView("\n a\r\n")), QByteArrayView("\n a\r\n"));
    }
};

QTEST_GUILESS_MAIN(TestTextFields)
#include "tst_textfields.moc"

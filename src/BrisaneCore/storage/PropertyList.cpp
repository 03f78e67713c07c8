/*
 * Reads an XML property list into nested QVariants by pulling tokens from a single
 * QXmlStreamReader. read finds the plist element, value builds the first value inside it by
 * recursion, and the rest of the document is consumed before the result is given out. The steps
 * share the reader's position: value starts on a start tag and, unless an error stops it, leaves
 * the reader on the matching end tag, which nextChild depends on to find the next sibling.
 */
#include "PropertyList.h"

#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Nesting deeper than any output of the backup tool is refused rather than followed.
constexpr int maximumDepth = 32;

class PropertyListReader {
public:
    explicit PropertyListReader(const QByteArray& data)
        : xml(data) {}

    std::optional<QVariant> read() {
        while (xml.readNext() != QXmlStreamReader::StartElement) {
            // Without this exit the loop would never end on a text that holds no element.
            if (xml.hasError() || xml.atEnd())
                return std::nullopt;
            // The DTD token arrives before the first element, so this runs ahead of any content; a
            // DOCTYPE that declares no entities passes.
            if (xml.tokenType() == QXmlStreamReader::DTD && !xml.entityDeclarations().isEmpty())
                return std::nullopt;
        }
        if (xml.name() != u"plist" || !nextChild())
            return std::nullopt;
        const QVariant root = value(1);
        // Read to the end so that a truncated or malformed document is refused as a whole.
        while (!xml.atEnd())
            xml.readNext();
        // After an error value may have returned a partly filled container, which this check
        // discards.
        if (xml.hasError())
            return std::nullopt;
        return root;
    }

private:
    // Advances to the next child element of the current one; false at its end or on an error.
    bool nextChild() {
        while (!xml.atEnd()) {
            switch (xml.readNext()) {
            case QXmlStreamReader::StartElement:
                return true;
            case QXmlStreamReader::EndElement:
            case QXmlStreamReader::EndDocument:
            case QXmlStreamReader::Invalid:
                return false;
            default:
                break;
            }
        }
        return false;
    }

    // Reads the element at the current start tag through its end tag.
    QVariant value(int depth) {
        // The root has depth 1, so 32 levels are read and the 33rd is refused. The raised error
        // also ends the loops of the enclosing calls and makes read give none.
        if (depth > maximumDepth) {
            xml.raiseError(QStringLiteral("nested too deeply"));
            return {};
        }
        const QStringView name = xml.name();
        if (name == u"dict") {
            QVariantMap dictionary;
            // Holds a key until its value arrives. A value without a key is skipped, a second key
            // in a row replaces the first, and a repeated key overwrites the earlier entry.
            std::optional<QString> key;
            while (nextChild()) {
                if (xml.name() == u"key") {
                    key = xml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
                } else if (key) {
                    dictionary.insert(*key, value(depth + 1));
                    key.reset();
                } else {
                    xml.skipCurrentElement();
                }
            }
            return dictionary;
        }
        if (name == u"array") {
            QVariantList array;
            while (nextChild())
                array.append(value(depth + 1));
            return array;
        }
        if (name == u"string")
            return xml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
        if (name == u"integer")
            return integer(xml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement));
        if (name == u"real")
            return real(xml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement));
        if (name == u"true" || name == u"false") {
            // name is a view into the reader's data, so it is compared before the reader moves on.
            const bool truth = name == u"true";
            xml.skipCurrentElement();
            return truth;
        }
        // The element still has to be consumed, or its contents would be taken for siblings.
        xml.skipCurrentElement();
        return {};
    }

    static QVariant integer(const QString& text) {
        const QString trimmed = text.trimmed();
        const qsizetype digitsFrom = trimmed.startsWith(u'-') || trimmed.startsWith(u'+') ? 1 : 0;
        // Limits the text to an optional sign and digits; otherwise the conversion to double at
        // the end would also accept "1e5". Empty text or a lone sign is invalid.
        if (trimmed.size() <= digitsFrom ||
            !std::all_of(trimmed.cbegin() + digitsFrom, trimmed.cend(),
                         [](QChar c) { return c >= u'0' && c <= u'9'; }))
            return {};
        bool ok = false;
        // Trying unsigned first keeps values from 2^63 up to 2^64 - 1 exact; "-5" fails here and
        // becomes a qlonglong.
        if (const qulonglong whole = trimmed.toULongLong(&ok); ok)
            return whole;
        if (const qlonglong whole = trimmed.toLongLong(&ok); ok)
            return whole;
        // Beyond 64 bits: keep the magnitude so that range checks refuse it.
        return trimmed.toDouble();
    }

    static QVariant real(const QString& text) {
        const QString trimmed = text.trimmed().toLower();
        if (trimmed == u"nan")
            return std::nan("");
        // Non-finite values are passed on as they are, so users of the number must test for them.
        if (trimmed == u"inf" || trimmed == u"+inf" || trimmed == u"infinity" ||
            trimmed == u"+infinity")
            return std::numeric_limits<double>::infinity();
        if (trimmed == u"-inf" || trimmed == u"-infinity")
            return -std::numeric_limits<double>::infinity();
        bool ok = false;
        const double number = trimmed.toDouble(&ok);
        return ok ? QVariant(number) : QVariant();
    }

    QXmlStreamReader xml;
};

} // namespace

std::optional<QVariant> PropertyList::read(const QByteArray& data) {
    return PropertyListReader(data).read();
}

#include "ProcessText.h"

#include "TextFields.h"

#include <QByteArray>
#include <QList>
#include <QStringDecoder>
#include <QtNumeric>

#include <string_view>

namespace {

// Calls `visit` with each line of a text, walked in place (these texts are read for every
// process at each look) until it returns false. False for a text cut short: each line must end
// with its newline.
template <class Visit> bool eachLine(QByteArrayView text, Visit visit) {
    if (text.isEmpty() || !text.endsWith('\n'))
        return false;
    TextFields::Lines lines(text);
    for (TextFields::Line line; lines.next(line);) {
        // std::string_view's prefix tests are inlined, QByteArrayView's are a library call.
        if (!visit(std::string_view(line.text.data(), size_t(line.text.size()))))
            break;
    }
    return true;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// systemd writes every byte of a name outside [A-Za-z0-9:_.] as "\xNN"; a backslash in any
// other form is not its escaping.
std::optional<QString> unescapedUnitPart(QByteArrayView part) {
    QByteArray bytes;
    for (qsizetype i = 0; i < part.size(); ++i) {
        if (part[i] != '\\') {
            bytes.append(part[i]);
            continue;
        }
        if (i + 3 >= part.size() || part[i + 1] != 'x')
            return std::nullopt;
        const int high = hexDigit(part[i + 2]), low = hexDigit(part[i + 3]);
        if (high < 0 || low < 0)
            return std::nullopt;
        bytes.append(char(high * 16 + low));
        i += 3;
    }
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

// The id part of an application unit; the launcher and random parts only need to be there.
std::optional<QString> applicationIDPart(const QList<QByteArrayView>& parts, qsizetype idIndex) {
    for (QByteArrayView part : parts) {
        if (part.isEmpty())
            return std::nullopt;
    }
    const std::optional<QString> id = unescapedUnitPart(parts[idIndex]);
    // The reader looks for "<id>.desktop" in the application folders; a desktop file id never
    // holds a '/'.
    if (!id || id->isEmpty() || id->contains(u'/') || id->contains(QChar(0)))
        return std::nullopt;
    return id;
}

// A lower-case hexadecimal address, as /proc writes them.
std::optional<quint64> address(QByteArrayView word) {
    if (word.isEmpty() || word.size() > 16)
        return std::nullopt;
    quint64 value = 0;
    for (char c : word) {
        const int digit = hexDigit(c);
        if (digit < 0)
            return std::nullopt;
        value = value << 4 | quint64(digit);
    }
    return value;
}

// One mapping of an smaps text as far as it was read.
struct Mapping {
    ProcessText::MappedRange range;
    bool unmappable = false;
    std::optional<quint64> copied, locked;
    bool flagsRead = false;
};

// "7f12a000-7f12c000 r-xp 00000000 08:01 1234    /usr/lib/libfoo.so": a file's mapping when it
// has an inode and a path; unmappable so far when it is also never writable.
std::optional<Mapping> mappingHeader(QByteArrayView line) {
    QList<QByteArrayView> words;
    TextFields::Words reader(line);
    for (QByteArrayView word = reader.next(); !word.isEmpty(); word = reader.next())
        words.append(word);
    if (words.size() < 5)
        return std::nullopt;
    const QList<QByteArrayView> bounds = TextFields::split(words[0], '-');
    const QByteArrayView permissions = words[1];
    if (bounds.size() != 2 || permissions.size() != 4)
        return std::nullopt;
    const std::optional<quint64> start = address(bounds[0]), end = address(bounds[1]);
    if (!start || !end || *end <= *start)
        return std::nullopt;
    Mapping mapping;
    mapping.range = {*start, *end, 0};
    const bool fromFile = words[4] != "0" && words.size() > 5 && words[5].startsWith('/');
    mapping.unmappable = fromFile && permissions[1] != 'w';
    return mapping;
}

// Device memory (VM_IO, VM_PFNMAP) is never a file's pages.
bool deviceMemory(QByteArrayView flags) {
    TextFields::Words words(flags);
    for (QByteArrayView flag = words.next(); !flag.isEmpty(); flag = words.next()) {
        if (flag == "io" || flag == "pf")
            return true;
    }
    return false;
}

} // namespace

QByteArrayView ProcessText::programName(QByteArrayView procStatus) {
    const QByteArrayView key = "Name:";
    const qsizetype end = procStatus.indexOf('\n');
    if (!procStatus.startsWith(key) || end < 0)
        return {};
    return procStatus.first(end).sliced(key.size()).trimmed();
}

std::optional<int> ProcessText::parentID(QByteArrayView procStatus) {
    std::optional<int> parent;
    const bool complete = eachLine(procStatus, [&](std::string_view line) {
        if (!line.starts_with("PPid:"))
            return true;
        parent = TextFields::decimal<int>(
            QByteArrayView(line.data() + 5, qsizetype(line.size() - 5)).trimmed());
        return false;
    });
    return complete ? parent : std::nullopt;
}

QString ProcessText::scriptArgument(QByteArrayView procCmdline) {
    const QList<QByteArrayView> arguments = TextFields::split(procCmdline, '\0');
    for (qsizetype index = 1; index < arguments.size(); ++index) {
        if (!arguments[index].isEmpty() && !arguments[index].startsWith('-'))
            return QString::fromLocal8Bit(arguments[index]);
    }
    return {};
}

std::optional<quint64> ProcessText::footprint(QByteArrayView procStatus) {
    std::optional<quint64> anonymous, swapped;
    bool malformed = false;
    const bool complete = eachLine(procStatus, [&](std::string_view line) {
        std::optional<quint64>* value = line.starts_with("RssAnon:")
                                            ? &anonymous
                                            : (line.starts_with("VmSwap:") ? &swapped : nullptr);
        if (!value)
            return true;
        // A second line of the same kind is as malformed as an unreadable value.
        if (!value->has_value()) {
            const size_t colon = line.find(':') + 1;
            *value = TextFields::kibibytes(
                QByteArrayView(line.data() + colon, qsizetype(line.size() - colon)));
            if (*value)
                return true;
        }
        malformed = true;
        return false;
    });
    quint64 total = 0;
    if (!complete || malformed || !anonymous || !swapped ||
        qAddOverflow(*anonymous, *swapped, &total))
        return std::nullopt;
    return total;
}

bool ProcessText::withoutAddressSpace(QByteArrayView procStatus) {
    bool mapped = false;
    const bool complete = eachLine(procStatus, [&](std::string_view line) {
        mapped = line.starts_with("VmSize:");
        return !mapped;
    });
    return complete && !mapped;
}

std::optional<QString> ProcessText::applicationID(QByteArrayView procCgroup) {
    std::optional<QByteArrayView> unified, named;
    bool wellFormed = true;
    const bool complete = eachLine(procCgroup, [&](std::string_view text) {
        const QByteArrayView line(text.data(), qsizetype(text.size()));
        // hierarchy-ID:controller-list:cgroup-path; the path may hold colons of its own.
        const qsizetype first = line.indexOf(':');
        const qsizetype second = first < 0 ? -1 : line.indexOf(':', first + 1);
        if (first <= 0 || second < 0 || !TextFields::decimal(line.first(first)))
            return wellFormed = false;
        const QByteArrayView controllers = line.sliced(first + 1, second - first - 1);
        const QByteArrayView path = line.sliced(second + 1);
        if (!path.startsWith('/'))
            return wellFormed = false;
        std::optional<QByteArrayView>* slot = nullptr;
        if (line.first(first) == "0" && controllers.isEmpty())
            slot = &unified;
        else if (controllers == "name=systemd")
            slot = &named;
        if (!slot)
            return true;
        if (*slot)
            return wellFormed = false;
        *slot = path;
        return true;
    });
    if (!complete || !wellFormed)
        return std::nullopt;
    const std::optional<QByteArrayView> path = named ? named : unified;
    if (!path)
        return std::nullopt;
    // The process's unit is the deepest unit in its path: below it there are at most the unit's
    // own sub-groups, above it the slices and the user's service manager.
    const QList<QByteArrayView> components = TextFields::split(path->sliced(1), '/');
    for (auto component = components.crbegin(); component != components.crend(); ++component) {
        if (component->endsWith(".scope") || component->endsWith(".service"))
            return unitApplicationID(*component);
    }
    return std::nullopt;
}

std::optional<QString> ProcessText::unitApplicationID(QByteArrayView unitName) {
    if (!unitName.startsWith("app-"))
        return std::nullopt;
    QByteArrayView body = unitName.sliced(4);
    if (body.endsWith(".scope")) {
        // app[-<launcher>]-<id>-<random>.scope: scopes have no instances, so no '@'.
        body.chop(6);
        if (body.contains('@'))
            return std::nullopt;
        const QList<QByteArrayView> parts = TextFields::split(body, '-');
        if (parts.size() != 2 && parts.size() != 3)
            return std::nullopt;
        return applicationIDPart(parts, parts.size() - 2);
    }
    if (body.endsWith(".service")) {
        body.chop(8);
        const qsizetype at = body.indexOf('@');
        if (at >= 0) {
            // app[-<launcher>]-<id>@<random>.service; an empty instance is a template, not a
            // running unit.
            if (at == body.size() - 1 || body.sliced(at + 1).contains('@'))
                return std::nullopt;
            body = body.first(at);
        }
        const QList<QByteArrayView> parts = TextFields::split(body, '-');
        // Without '@', three parts are the earlier app-<launcher>-<id>-<random>.service naming.
        if (parts.size() == 1 || parts.size() == 2 || (parts.size() == 3 && at < 0))
            return applicationIDPart(parts, parts.size() == 3 ? 1 : parts.size() - 1);
        return std::nullopt;
    }
    return std::nullopt;
}

QString ProcessText::executablePath(QByteArrayView exeLink) {
    constexpr QByteArrayView deleted = " (deleted)";
    return QString::fromLocal8Bit(exeLink.endsWith(deleted) ? exeLink.chopped(deleted.size())
                                                            : exeLink);
}

std::optional<std::vector<ProcessText::MappedRange>>
ProcessText::unmappableFilePages(QByteArrayView procSmaps) {
    std::vector<MappedRange> ranges;
    std::optional<Mapping> current;
    const auto finish = [&] {
        if (current && current->unmappable && current->flagsRead &&
            current->range.residentBytes > 0 && current->copied == 0u && current->locked == 0u)
            ranges.push_back(current->range);
        current.reset();
    };
    const auto field = [](std::string_view line, std::string_view key) -> std::optional<quint64> {
        return TextFields::kibibytes(
            QByteArrayView(line.data() + key.size(), qsizetype(line.size() - key.size())));
    };
    const bool complete = eachLine(procSmaps, [&](std::string_view line) {
        const std::string_view firstWord = line.substr(0, line.find(' '));
        if (firstWord.find('-') != std::string_view::npos &&
            firstWord.find(':') == std::string_view::npos) {
            finish();
            current = mappingHeader(QByteArrayView(line.data(), qsizetype(line.size())));
        } else if (current && line.starts_with("Rss:")) {
            current->range.residentBytes = field(line, "Rss:").value_or(0);
        } else if (current && line.starts_with("Anonymous:")) {
            current->copied = field(line, "Anonymous:");
        } else if (current && line.starts_with("Locked:")) {
            current->locked = field(line, "Locked:");
        } else if (current && line.starts_with("VmFlags:")) {
            current->flagsRead = true;
            if (deviceMemory(QByteArrayView(line.data(), qsizetype(line.size())).sliced(8)))
                current->unmappable = false;
        }
        return true;
    });
    if (!complete)
        return std::nullopt;
    finish();
    return ranges;
}

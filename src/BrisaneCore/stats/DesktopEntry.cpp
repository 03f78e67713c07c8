#include "DesktopEntry.h"

#include "TextFields.h"

#include <QHash>
#include <QStringDecoder>

#include <algorithm>

namespace {

// The string escapes of a value: \s \n \t \r \\. Other backslashes are kept as written: Exec lines
// often write "\"" or "\$" for its quoting where "\\\"" would be strict, and the two mean the
// same there.
QString unescaped(QStringView value) {
    QString text;
    text.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        if (c != u'\\' || i + 1 == value.size()) {
            text.append(c);
            continue;
        }
        switch (value[i + 1].unicode()) {
        case 's':
            text.append(u' ');
            break;
        case 'n':
            text.append(u'\n');
            break;
        case 't':
            text.append(u'\t');
            break;
        case 'r':
            text.append(u'\r');
            break;
        case '\\':
            text.append(u'\\');
            break;
        default:
            text.append(c);
            continue;
        }
        ++i;
    }
    return text;
}

// Words of an Exec value with quoting undone, or none.
std::optional<QStringList> quotedWords(QStringView exec) {
    // Outside quotes these would be shell syntax or quoting the format does not have; "~", "*",
    // "?" and "#" are reserved too but do not change where a word begins or ends.
    static const QString unquotedReserved = QStringLiteral("'\\`$<>|&;()");
    QStringList words;
    QString word;
    bool inWord = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec[i];
        if (TextFields::isBlank(c) || c == u'\n') {
            if (inWord)
                words.append(std::exchange(word, QString()));
            inWord = false;
            continue;
        }
        inWord = true;
        if (unquotedReserved.contains(c))
            return std::nullopt;
        if (c != u'"') {
            word.append(c);
            continue;
        }
        for (++i;; ++i) {
            if (i == exec.size())
                return std::nullopt;
            const QChar q = exec[i];
            if (q == u'"')
                break;
            if (q == u'`' || q == u'$')
                return std::nullopt;
            if (q == u'\\') {
                if (i + 1 == exec.size() || !QStringView(u"\"`$\\").contains(exec[i + 1]))
                    return std::nullopt;
                ++i;
            }
            word.append(exec[i]);
        }
    }
    if (inWord)
        words.append(word);
    return words;
}

// A word with its field codes expanded for a launch with nothing to open; none for an unknown
// code. `hadCode` tells whether the word held one.
std::optional<QString> expandedWord(const QString& word, bool& hadCode) {
    static const QString codes = QStringLiteral("fFuUdDnNickvm");
    QString text;
    hadCode = false;
    for (qsizetype i = 0; i < word.size(); ++i) {
        if (word[i] != u'%') {
            text.append(word[i]);
            continue;
        }
        if (i + 1 == word.size())
            return std::nullopt;
        const QChar code = word[++i];
        if (code == u'%')
            text.append(u'%');
        else if (codes.contains(code))
            hadCode = true;
        else
            return std::nullopt;
    }
    return text;
}

bool isAsciiLetter(QChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}
bool isAsciiDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// Flatpak's rule for application ids: at least three dot-separated elements of [A-Za-z0-9_-],
// none starting with a digit, '-' only in the last. It keeps an option's separate value from
// being taken for the id.
bool isFlatpakID(QStringView id) {
    if (id.size() > 255)
        return false;
    const QList<QStringView> elements = id.split(u'.');
    if (elements.size() < 3)
        return false;
    for (qsizetype e = 0; e < elements.size(); ++e) {
        const QStringView element = elements[e];
        if (element.isEmpty() || isAsciiDigit(element.front()))
            return false;
        for (QChar c : element) {
            const bool dash = c == u'-' && e == elements.size() - 1;
            if (!isAsciiLetter(c) && !isAsciiDigit(c) && c != u'_' && !dash)
                return false;
        }
    }
    return true;
}

// Snap names: lower-case letters, digits and hyphens.
bool isSnapName(QStringView name) {
    if (name.isEmpty())
        return false;
    for (QChar c : name) {
        if (!(c >= u'a' && c <= u'z') && !isAsciiDigit(c) && c != u'-')
            return false;
    }
    return true;
}

// The locales to look for, best first: "de_DE" -> de_DE, de. The C locale has none.
QStringList localeCandidates(const QLocale& locale) {
    const QString name = locale.name();
    if (name.isEmpty() || name == u"C")
        return {};
    const qsizetype underscore = name.indexOf(u'_');
    if (underscore < 0)
        return {name};
    return {name, name.first(underscore)};
}

// A key's locale with its encoding part left out, as matching ignores it: "de_DE.UTF-8" ->
// "de_DE", "sr@latin" stays.
QString withoutEncoding(QStringView keyLocale) {
    const qsizetype dot = keyLocale.indexOf(u'.');
    if (dot < 0)
        return keyLocale.toString();
    const qsizetype at = keyLocale.indexOf(u'@', dot);
    QString withoutIt = keyLocale.first(dot).toString();
    if (at >= 0)
        withoutIt.append(keyLocale.sliced(at));
    return withoutIt;
}

bool isShell(QStringView program) {
    static const QStringList shells{"sh", "bash", "dash", "ksh", "mksh", "zsh", "busybox"};
    return shells.contains(DesktopProgram::fileName(program));
}

bool isVariableName(QStringView name) {
    if (name.isEmpty() || isAsciiDigit(name.front()))
        return false;
    return std::all_of(name.begin(), name.end(),
                       [](QChar c) { return isAsciiLetter(c) || isAsciiDigit(c) || c == u'_'; });
}

// A shell word with its quotes undone and $NAME or ${NAME} put in from `variables`; none when it
// holds anything else the shell would expand or a name not assigned.
std::optional<QString> plainShellWord(QStringView word, const QHash<QString, QString>& variables) {
    QString text;
    char quote = 0;
    for (qsizetype i = 0; i < word.size(); ++i) {
        const QChar c = word[i];
        if (quote == '\'') {
            if (c == u'\'')
                quote = 0;
            else
                text.append(c);
            continue;
        }
        if (c == u'\'' && quote == 0) {
            quote = '\'';
            continue;
        }
        if (c == u'"') {
            quote = quote == '"' ? 0 : '"';
            continue;
        }
        if (c == u'$') {
            const bool braced = i + 1 < word.size() && word[i + 1] == u'{';
            const qsizetype start = i + 1 + braced;
            qsizetype end = start;
            while (end < word.size() && isVariableName(word.sliced(start, end - start + 1)))
                ++end;
            if (braced && (end == word.size() || word[end] != u'}'))
                return std::nullopt;
            const auto value = variables.constFind(word.sliced(start, end - start).toString());
            if (value == variables.cend())
                return std::nullopt;
            text.append(*value);
            i = end - !braced;
            continue;
        }
        if (QStringView(u"\\`*?[~(){}<>|&;").contains(c))
            return std::nullopt;
        text.append(c);
    }
    if (quote != 0)
        return std::nullopt;
    return text;
}

} // namespace

std::optional<LauncherScript> LauncherScript::parse(QByteArrayView text) {
    if (!text.startsWith("#!"))
        return std::nullopt;
    const QString decoded = QString::fromUtf8(text);
    const QList<QStringView> lines = QStringView(decoded).split(u'\n');
    const QStringList interpreterLine =
        lines.front().sliced(2).toString().simplified().split(u' ', Qt::SkipEmptyParts);
    LauncherScript script;
    script.interpreter = interpreterLine.value(0);
    if (DesktopProgram::fileName(script.interpreter) == u"env")
        script.interpreter = interpreterLine.value(1);
    if (script.interpreter.isEmpty())
        return std::nullopt;
    if (!isShell(script.interpreter))
        return script;
    QHash<QString, QString> variables;
    for (qsizetype index = 1; index < lines.size(); ++index) {
        const QStringList words =
            lines[index].toString().simplified().split(u' ', Qt::SkipEmptyParts);
        if (words.isEmpty())
            continue;
        const qsizetype equals = words.front().indexOf(u'=');
        if (words.size() == 1 && equals > 0 && isVariableName(words.front().first(equals))) {
            // A later assignment the script makes under a condition may not hold: the first wins.
            const QString name = words.front().first(equals);
            const std::optional<QString> value =
                plainShellWord(QStringView(words.front()).sliced(equals + 1), variables);
            if (value && !variables.contains(name))
                variables.insert(name, *value);
            continue;
        }
        if (words.front() != u"exec")
            continue;
        qsizetype program = 1;
        // exec's own options; "-a NAME" sets the program's argv[0], not what runs.
        while (program < words.size() && words[program].startsWith(u'-'))
            program += words[program].contains(u'a') ? 2 : 1;
        if (program >= words.size())
            continue;
        const std::optional<QString> started = plainShellWord(words[program], variables);
        if (started && !started->isEmpty() && !script.started.contains(*started))
            script.started.append(*started);
    }
    return script;
}

std::optional<QStringList> DesktopEntry::execArguments(QStringView exec) {
    const std::optional<QStringList> words = quotedWords(exec);
    if (!words)
        return std::nullopt;
    QStringList arguments;
    for (const QString& word : *words) {
        bool hadCode = false;
        const std::optional<QString> expanded = expandedWord(word, hadCode);
        if (!expanded)
            return std::nullopt;
        // The program itself is never a field code; reading past one would name the wrong one.
        if (hadCode && arguments.isEmpty())
            return std::nullopt;
        if (hadCode && expanded->isEmpty())
            continue;
        arguments.append(*expanded);
    }
    return arguments;
}

QStringView DesktopProgram::fileName(QStringView path) {
    return path.sliced(path.lastIndexOf(u'/') + 1);
}

std::optional<DesktopProgram> DesktopProgram::fromExec(QStringView exec) {
    std::optional<QStringList> found = DesktopEntry::execArguments(exec);
    if (!found)
        return std::nullopt;
    QStringList arguments = std::move(*found);
    while (!arguments.isEmpty()) {
        const QString program = arguments.takeFirst();
        // The format does not allow '=' in the program, so "NAME=value prog" is not one.
        if (program.isEmpty() || program.contains(u'='))
            return std::nullopt;
        const QStringView name = fileName(program);
        if (name == u"env") {
            while (!arguments.isEmpty() && arguments.first().indexOf(u'=') > 0 &&
                   !arguments.first().startsWith(u'-'))
                arguments.removeFirst();
            // env's options ("-u NAME", "-S …") change what follows; not understood.
            if (!arguments.isEmpty() && arguments.first().startsWith(u'-'))
                return std::nullopt;
            continue;
        }
        if (name == u"flatpak") {
            if (arguments.isEmpty() || arguments.first() != u"run")
                return std::nullopt;
            for (qsizetype i = 1; i < arguments.size(); ++i) {
                if (arguments[i].startsWith(u'-'))
                    continue;
                if (!isFlatpakID(arguments[i]))
                    return std::nullopt;
                return DesktopProgram{Kind::flatpak, arguments[i]};
            }
            return std::nullopt;
        }
        if (program.startsWith(u"/snap/bin/")) {
            const QStringView command = QStringView(program).sliced(10);
            const QStringView snap =
                command.first(command.contains(u'.') ? command.indexOf(u'.') : command.size());
            if (!isSnapName(snap))
                return std::nullopt;
            return DesktopProgram{Kind::snap, snap.toString()};
        }
        return DesktopProgram{Kind::executable, program};
    }
    return std::nullopt;
}

std::optional<DesktopEntry> DesktopEntry::parse(QByteArrayView text, const QLocale& locale) {
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString decoded = decoder.decode(text);
    if (decoder.hasError())
        return std::nullopt;

    // Key -> locale ("" for none) -> raw value, for the [Desktop Entry] group.
    QHash<QString, QHash<QString, QString>> values;
    bool anyGroup = false;
    bool inEntryGroup = false;
    for (QStringView line : QStringView(decoded).split(u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        line = TextFields::trimmedBlanks(line);
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[')) {
            if (!line.endsWith(u']'))
                return std::nullopt;
            const QStringView group = line.sliced(1, line.size() - 2);
            if (group.contains(u'[') || group.contains(u']'))
                return std::nullopt;
            // The entry's own group comes first; others (actions, extensions) are not read.
            if (!anyGroup && group != u"Desktop Entry")
                return std::nullopt;
            anyGroup = true;
            inEntryGroup = group == u"Desktop Entry";
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        if (!anyGroup || equals < 0)
            return std::nullopt;
        const QStringView key = TextFields::trimmedBlanks(line.first(equals));
        if (key.isEmpty())
            return std::nullopt;
        if (!inEntryGroup)
            continue;
        QString keyLocale;
        QStringView baseKey = key;
        const qsizetype bracket = key.indexOf(u'[');
        if (bracket >= 0) {
            if (bracket == 0 || !key.endsWith(u']') || bracket + 2 == key.size())
                continue; // not a key this reader uses
            baseKey = key.first(bracket);
            keyLocale = withoutEncoding(key.sliced(bracket + 1, key.size() - bracket - 2));
        }
        // A key given twice: the later one holds, as in the common desktop libraries.
        values[baseKey.toString()][keyLocale] = line.sliced(equals + 1).trimmed().toString();
    }
    if (!anyGroup)
        return std::nullopt;

    const QStringList locales = localeCandidates(locale);
    const auto localized = [&](const QString& key) -> QString {
        const QHash<QString, QString> forms = values.value(key);
        for (const QString& candidate : locales) {
            const auto form = forms.constFind(candidate);
            if (form != forms.cend() && !form->isEmpty())
                return unescaped(*form);
        }
        return unescaped(forms.value(QString()));
    };
    const auto plain = [&](const QString& key) -> std::optional<QString> {
        const QHash<QString, QString> forms = values.value(key);
        const auto form = forms.constFind(QString());
        if (form == forms.cend())
            return std::nullopt;
        return unescaped(*form);
    };

    DesktopEntry entry;
    entry.type = plain(QStringLiteral("Type")).value_or(QString());
    // Name must be there without a locale; a localised one alone does not make an entry.
    if (entry.type.isEmpty() || plain(QStringLiteral("Name")).value_or(QString()).isEmpty())
        return std::nullopt;
    entry.name = localized(QStringLiteral("Name"));
    entry.icon = localized(QStringLiteral("Icon"));
    if (const std::optional<QString> exec = plain(QStringLiteral("Exec")))
        entry.program = DesktopProgram::fromExec(*exec);
    entry.noDisplay = plain(QStringLiteral("NoDisplay")) == QLatin1StringView("true");
    entry.hidden = plain(QStringLiteral("Hidden")) == QLatin1StringView("true");
    return entry;
}

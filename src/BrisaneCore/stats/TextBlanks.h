#pragma once

#include <QByteArrayView>
#include <QStringView>

// Spaces and tabs: what the kernel's files and desktop entries pad their fields with.
inline bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

inline bool isBlank(QChar c) {
    return c == u' ' || c == u'\t';
}

// `text` without the blanks around it; unlike Qt's trimmed(), line breaks stay.
template <class View> View trimmedBlanks(View text) {
    qsizetype begin = 0, end = text.size();
    while (begin != end && isBlank(text[begin]))
        ++begin;
    while (end != begin && isBlank(text[end - 1]))
        --end;
    return text.sliced(begin, end - begin);
}

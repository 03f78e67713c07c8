#!/usr/bin/env bash
# The core library decides; it never touches the operating system. Every symbol the built library
# imports must be on the allow-list below; anything else (a system call, a clock, the environment,
# a Qt class that reaches files, processes or time) fails, and is printed with the object that
# imports it. Usage: core-purity.sh path/to/libBrisaneCore.a
set -u -o pipefail
library="$1"

# Qt, by the class, namespace or function a symbol belongs to: values, text, containers, JSON, XML
# reading, dates, addresses, collation, the meta-object system. The assertion handlers come with
# Qt's inline code in debug builds.
qt='QArrayData|QByteArray|QChar|QCollator|QDataStream|QDateTime|QDebug|QDebugStateSaver'
qt+='|QHashSeed|QJsonArray|QJsonDocument|QJsonObject|QJsonValue|QJsonValueRef|QLocale'
qt+='|QMetaObject|QMetaType|QObject|QObjectData|QRectF|QRegularExpression|QString'
qt+='|QStringConverter|QStringConverterBase|QStringView|QTextStream|QUrl|QUrlQuery'
qt+='|QVariant|QXmlStreamReader|QtPrivate|qBadAlloc|qHash|qt_assert|qt_assert_x|qt_version_tag'
# Members of allowed classes that read the clock or the system's settings.
denied='::current(Date|DateTime|DateTimeUtc|MSecsSinceEpoch|SecsSinceEpoch|Time)\(|'
denied+='^QLocale::system\(|::systemTimeZone'
# The C++ runtime: allocation, exceptions, static initialisation and the containers' helpers.
runtime='operator (new|delete)|__cxa_|__gxx_personality_v0$|_Unwind_Resume$|__cxxabiv1::'
runtime+='|__dso_handle$|_GLOBAL_OFFSET_TABLE_$'
runtime+='|std::(__throw_|_Rb_tree_|nothrow$)'
# The C library functions the core calls, directly or through inline code.
libc='atan2|ceil|floor|hypot|llround|lround|memchr|memcmp|memcpy|memmove|memset|nearbyint|round'
libc+='|sqrt|strcmp|strlen'

allowed() {
    local name="$1" head=""
    for prefix in 'typeinfo name for ' 'typeinfo for ' 'vtable for ' 'guard variable for ' \
        'non-virtual thunk to '; do
        name="${name#"$prefix"}"
    done
    [[ $name =~ $denied ]] && return 1
    [[ $name =~ ^($runtime) ]] && return 0
    [[ $name =~ ^($libc)$ ]] && return 0
    # A free operator belongs to the type of its first operand.
    if [[ $name =~ ^operator[^\(]*\((const\ )?([A-Za-z_][A-Za-z0-9_]*) ]]; then
        head="${BASH_REMATCH[2]}"
    elif [[ $name =~ ^([A-Za-z_][A-Za-z0-9_]*) ]]; then
        head="${BASH_REMATCH[1]}"
    fi
    [[ $head =~ ^($qt)$ ]]
}

if [ ! -f "$library" ]; then
    echo "no core library at $library"
    exit 1
fi
defined=$(nm --defined-only "$library" 2>/dev/null | awk 'NF == 3 { print $3 }' | sort -u) || exit 1
# "archive:object: U symbol" for every import of every object.
imports=$(nm -A -u "$library") || exit 1
imported=$(echo "$imports" | awk '$2 == "U" || $2 == "w" { print $3 }' | sort -u |
    comm -23 - <(echo "$defined"))
if [ -z "$imported" ]; then
    echo "no imports read from $library"
    exit 1
fi

offending=()
while IFS=$'\t' read -r mangled demangled; do
    allowed "$demangled" && continue
    objects=$(echo "$imports" | awk -v s="$mangled" '$3 == s { split($1, p, ":"); print p[2] }' |
        sort -u | paste -sd ' ')
    offending+=("$demangled  ($objects)")
done < <(paste <(echo "$imported") <(echo "$imported" | c++filt))

if [ ${#offending[@]} -gt 0 ]; then
    echo "The core library imports symbols outside its allow-list:"
    printf '  %s\n' "${offending[@]}"
    exit 1
fi
echo "core library: $(echo "$imported" | wc -l) imported symbols, all allowed"

#!/usr/bin/env bash
# The core library decides; it never touches the operating system. Fails on any OS header or any
# file, process or directory access in src/BrisaneCore, except the trace writer whose job is a file.
set -u
core="$1/src/BrisaneCore"
status=0
os_headers=$(grep -nE '#include <(sys/|linux/|unistd|fcntl|dirent|poll|signal|spawn|netinet/|arpa/|ifaddrs|net/|dlfcn|pthread)' "$core"/*.h "$core"/*.cpp)
if [ -n "$os_headers" ]; then
    echo "OS headers in the core library:"; echo "$os_headers"; status=1
fi
access=$(grep -nE '\b(QProcess|QDir|QDirIterator|QFileInfo|QSaveFile|QTemporaryFile|fopen|popen)\b|\b(std::)?system\(|QFile [a-z]|QFile\(' "$core"/*.h "$core"/*.cpp | grep -v '/StatsSignpost\.')
if [ -n "$access" ]; then
    echo "File or process access in the core library:"; echo "$access"; status=1
fi
[ $status -eq 0 ] && echo "core library: no OS headers, no file or process access"
exit $status

#!/usr/bin/env bash
# Every C++ file of ours follows the repository's .clang-format.
set -u
cd "$1"
files=$(find src tests bench -type f \( -name '*.cpp' -o -name '*.h' \) | sort)
unformatted=""
for file in $files; do
    clang-format --dry-run -Werror "$file" >/dev/null 2>&1 || unformatted+="$file"$'\n'
done
if [ -n "$unformatted" ]; then
    echo "Not formatted (run clang-format -i):"; echo -n "$unformatted"; exit 1
fi
echo "$(echo "$files" | wc -l) files formatted"

#!/usr/bin/env bash
# Every C++ file of ours follows the repository's .clang-format. One clang-format process checks
# them all: starting it once per file made this the slowest test of the suite.
set -u
cd "$1"
mapfile -t files < <(find src tests bench fuzz -type f \( -name '*.cpp' -o -name '*.h' \) | sort)
report=$(clang-format --dry-run -Werror "${files[@]}" 2>&1)
status=$?
unformatted=$(grep -oE '^[^:]+:[0-9]+:[0-9]+: error' <<<"$report" | cut -d: -f1 | sort -u)
if [ $status -ne 0 ] || [ -n "$unformatted" ]; then
    echo "Not formatted (run clang-format -i):"
    if [ -n "$unformatted" ]; then echo "$unformatted"; else echo "$report"; fi
    exit 1
fi
echo "${#files[@]} files formatted"

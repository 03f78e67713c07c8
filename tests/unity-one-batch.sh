#!/usr/bin/env bash
# Compiles each library's sources as one batch (VANTOREL_UNITY_ONE_BATCH), so two file-local
# helpers with one name in one library fail here at once, not on the day a new file moves them
# into the same batch of the ordinary build. Only the batches are asked for, with what their
# generated sources wait on; no tests, no benchmarks. Usage: unity-one-batch.sh SOURCE BUILD CXX
set -euo pipefail
source="$1" build="$2" compiler="$3"

# Optimisation and debug information find no clash; without them the batches compile in half
# the time.
cmake -S "$source" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER="$compiler" \
    -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-O0 -DVANTOREL_UNITY_ONE_BATCH=ON \
    -DVANTOREL_TESTS=OFF -DVANTOREL_BENCHMARKS=OFF -DVANTOREL_FUZZ=OFF -DVANTOREL_SANITIZE=OFF \
    -DVANTOREL_TSAN=OFF >/dev/null
# A batch of one file cannot clash; leaving those out also keeps the program's entry out, which
# would wait for the whole application to be linked.
batches=()
while read -r object; do
    if [ "$(grep -c '^#include' "$build/${object%.o}")" -gt 1 ]; then batches+=("$object"); fi
done < <(ninja -C "$build" -t targets all |
    grep -oE '^[^:]+/Unity/unity_[0-9]+_cxx\.cxx\.o' | sort -u)
if [ ${#batches[@]} -eq 0 ]; then
    echo "no unity batches in $build"
    exit 1
fi
printf '%s\n' "${batches[@]}" | sed -E 's|.*/CMakeFiles/([^/]+)\.dir/.*|\1|' |
    paste -sd' ' | sed 's/^/one batch each: /'
# Every batch is tried, so all the clashes show at once.
jobs=(${CMAKE_BUILD_PARALLEL_LEVEL:+-j "$CMAKE_BUILD_PARALLEL_LEVEL"})
if ! ninja -C "$build" -k 0 "${jobs[@]}" "${batches[@]}" >"$build/one-batch.log" 2>&1; then
    grep -E 'error|FAILED' "$build/one-batch.log" | head -40
    exit 1
fi

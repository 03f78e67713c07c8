#!/usr/bin/env bash
# What the now-playing adapter costs while a player plays and nothing changes: the private
# desktop of tools/desktop-session.sh, mpv with its MPRIS plugin playing a long generated tone to
# a null output, and the adapter in stream mode. Prints the adapter's CPU seconds per minute, its
# wake-ups (voluntary context switches) per second and the lines it wrote.
# Usage: bench/adapter-cost.sh [build dir] [seconds]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
seconds=${2:-60}
adapter=$build/bin/vantorel-nowplaying-adapter
source tools/desktop-session.sh
start_player || { echo "needs mpv, mpv-mpris and ffmpeg installed" >&2; exit 1; }
"$adapter" stream --no-diff --debounce=100 --micros >"$work/lines" &
adapter_pid=$!
pids+=("$adapter_pid")
for _ in $(seq 100); do grep -q '"Tone"' "$work/lines" 2>/dev/null && break; sleep 0.1; done
grep -q '"Tone"' "$work/lines" || { echo "the adapter never reported the tone" >&2; exit 1; }
sleep 3

ticks=$(getconf CLK_TCK)
cpu() { awk '{ print $14 + $15 }' "/proc/$adapter_pid/stat"; }
switches() { awk '/^voluntary_ctxt_switches/ { print $2 }' "/proc/$adapter_pid/status"; }
cpu0=$(cpu); switches0=$(switches); lines0=$(wc -l <"$work/lines")
sleep "$seconds"
cpu1=$(cpu); switches1=$(switches); lines1=$(wc -l <"$work/lines")
awk -v c="$((cpu1 - cpu0))" -v t="$ticks" -v s="$seconds" -v w="$((switches1 - switches0))" \
    -v l="$((lines1 - lines0))" 'BEGIN {
        printf "adapter, player playing, nothing changing, %d s:\n", s
        printf "  CPU %.4f s per minute\n", c / t * 60 / s
        printf "  wake-ups %.2f per second\n", w / s
        printf "  lines written %d\n", l
    }'

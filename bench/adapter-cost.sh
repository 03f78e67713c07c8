#!/usr/bin/env bash
# What the now-playing adapter costs while a player plays and nothing changes: a private session
# bus, mpv with its MPRIS plugin playing a long generated tone to a null output, and the adapter
# in stream mode. Prints the adapter's CPU seconds per minute, its wake-ups (voluntary context
# switches) per second and the lines it wrote.
# Usage: bench/adapter-cost.sh [build dir] [seconds]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
seconds=${2:-60}
adapter=$build/bin/vantorel-nowplaying-adapter
[ -x "$adapter" ] || { echo "no $adapter; build the adapter first" >&2; exit 1; }
plugin=$(dpkg -L mpv-mpris 2>/dev/null | grep '/mpris.so$' | head -n1)
[ -n "$plugin" ] || { echo "needs mpv, mpv-mpris and ffmpeg installed" >&2; exit 1; }

work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

dbus-daemon --session --nofork --nosyslog --print-address=3 3>"$work/bus" &
pids+=("$!")
for _ in $(seq 50); do [ -s "$work/bus" ] && break; sleep 0.1; done
export DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$work/bus")

ffmpeg -loglevel error -f lavfi -i "sine=frequency=440:duration=$((seconds + 60))" \
    -metadata title="Long Tone" -metadata artist="Oscillator" "$work/tone.ogg"
mpv --no-config --no-video --ao=null --idle=no --really-quiet --script="$plugin" \
    "$work/tone.ogg" >/dev/null 2>&1 &
pids+=("$!")
"$adapter" stream --no-diff --debounce=100 --micros >"$work/lines" &
adapter_pid=$!
pids+=("$adapter_pid")
for _ in $(seq 100); do grep -q 'Long Tone' "$work/lines" 2>/dev/null && break; sleep 0.1; done
grep -q 'Long Tone' "$work/lines" || { echo "the adapter never reported the tone" >&2; exit 1; }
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

#!/usr/bin/env bash
# What the running program costs on a desktop: Xvfb + openbox + a private session bus.
#   hidden, mouse still: CPU seconds and voluntary context switches per second
#   open with System and Network: CPU seconds per minute (and the X server's), resident memory
#   summon to first frame: from the program's own timing lines, over several summons
#   with an mpv player playing (when mpv and mpv-mpris are installed): open with Now Playing in
#   the compact style and in the turntable style beside System and Network, and hidden
# Usage: bench/desktop-cost.sh [build dir] [seconds per phase]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
seconds=${2:-60}
binary=$build/bin/vantorel
[ -x "$binary" ] || { echo "no $binary; build the vantorel target first" >&2; exit 1; }

work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# A free display number, written by the server itself.
mkfifo "$work/display"
exec {fd}<>"$work/display"
Xvfb -displayfd "$fd" -noreset -nolisten tcp -screen 0 3840x1080x24 2>"$work/xvfb.log" &
xvfb=$!
pids+=("$xvfb")
read -r -t 10 number <&"$fd"
export DISPLAY=:$number

dbus-daemon --session --nofork --nosyslog --print-address=3 3>"$work/bus" &
pids+=("$!")
for _ in $(seq 50); do [ -s "$work/bus" ] && break; sleep 0.1; done
export DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$work/bus")

openbox --sm-disable >/dev/null 2>&1 &
pids+=("$!")
for _ in $(seq 50); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window && break; sleep 0.1; done

export HOME=$work/home XDG_CONFIG_HOME=$work/home/config XDG_DATA_HOME=$work/home/data
export XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
# Only System and Network shown.
cat >"$XDG_CONFIG_HOME/studio.hushwell.vantorel.json" <<'EOF'
{"hiddenModules": ["nowPlaying", "weather", "storage"]}
EOF
unset QT_QPA_PLATFORM
export QT_LOGGING_RULES=studio.hushwell.vantorel.Panel.debug=true

"$binary" >"$work/vantorel.log" 2>&1 &
app=$!
pids+=("$app")
for _ in $(seq 100); do grep -q launched "$work/vantorel.log" && break; sleep 0.1; done

ticks=$(getconf CLK_TCK)
cpu() { awk -v t="$ticks" '{ printf "%.4f", ($14 + $15) / t }' "/proc/$1/stat"; }
voluntary() { awk '/^voluntary_ctxt_switches/ { print $2 }' "/proc/$1/status"; }
# Exact on-CPU time of every thread (the kernel's scheduler clock), where /proc/PID/stat is
# sampled at clock ticks: a process that runs a fraction of a millisecond per wake-up gets only
# a handful of ticks a minute there.
runtime() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ s += $1 } END { printf "%.4f", s / 1e9 }'; }
# Voluntary context switches of every thread: how often the program woke up and slept again.
wakeups() { cat /proc/"$1"/task/*/status 2>/dev/null | awk '/^voluntary_ctxt_switches/ { s += $2 } END { print s + 0 }'; }
threads() { ls /proc/"$1"/task | sort | tr '\n' ' '; }
rss() { awk '/^VmRSS/ { printf "%.1f", $2 / 1024 }' "/proc/$1/status"; }

# Warm-up: open and close a few times, pointer over the panel, then let everything settle.
xdotool mousemove 100 500
for _ in 1 2 3 4 5 6; do
    xdotool key ctrl+alt+s
    sleep 1
    xdotool key ctrl+alt+s
    sleep 1
done
sleep 5

# Hidden, mouse still.
cpu0=$(cpu "$app"); switches0=$(voluntary "$app"); run0=$(runtime "$app")
sleep "$seconds"
cpu1=$(cpu "$app"); switches1=$(voluntary "$app"); run1=$(runtime "$app")
hidden_rss=$(rss "$app")
hidden_cpu=$(awk -v a="$cpu0" -v b="$cpu1" 'BEGIN { print b - a }')
hidden_run=$(awk -v a="$run0" -v b="$run1" 'BEGIN { print b - a }')
hidden_switches=$(awk -v a="$switches0" -v b="$switches1" -v s="$seconds" 'BEGIN { print (b - a) / s }')

# Open, pointer resting over it.
xdotool key ctrl+alt+s
sleep 5
cpu0=$(cpu "$app"); xcpu0=$(cpu "$xvfb"); run0=$(runtime "$app"); xrun0=$(runtime "$xvfb")
threads0=$(threads "$app")
sleep "$seconds"
cpu1=$(cpu "$app"); xcpu1=$(cpu "$xvfb"); run1=$(runtime "$app"); xrun1=$(runtime "$xvfb")
threads1=$(threads "$app")
open_rss=$(rss "$app")
open_cpu=$(awk -v a="$cpu0" -v b="$cpu1" -v s="$seconds" 'BEGIN { print (b - a) * 60 / s }')
open_xcpu=$(awk -v a="$xcpu0" -v b="$xcpu1" -v s="$seconds" 'BEGIN { print (b - a) * 60 / s }')
open_run=$(awk -v a="$run0" -v b="$run1" -v s="$seconds" 'BEGIN { print (b - a) * 60 / s }')
open_xrun=$(awk -v a="$xrun0" -v b="$xrun1" -v s="$seconds" 'BEGIN { print (b - a) * 60 / s }')
xdotool key ctrl+alt+s
sleep 1

latencies=$(grep -o 'first frame [0-9.]* ms' "$work/vantorel.log" | awk '{ print $3 }')
count=$(echo "$latencies" | grep -c . || true)
median=$(echo "$latencies" | sort -n | awk '{ a[NR] = $1 } END { if (NR) print a[int((NR + 1) / 2)]; else print "none" }')
worst=$(echo "$latencies" | sort -n | tail -n1)

printf 'hidden, mouse still (%ss): %.3f CPU s (scheduler clock %.4f s), %.2f voluntary switches/s, RSS %s MB\n' \
    "$seconds" "$hidden_cpu" "$hidden_run" "$hidden_switches" "$hidden_rss"
printf 'open, System + Network: %.3f CPU s/min by ticks, %.3f CPU s/min by the scheduler clock (X server %.3f / %.3f), RSS %s MB\n' \
    "$open_cpu" "$open_run" "$open_xcpu" "$open_xrun" "$open_rss"
[ "$threads0" = "$threads1" ] || echo "note: threads came or went during the open phase; the scheduler figure misses their time"
printf 'summon to first frame over %s summons: median %s ms, worst %s ms\n' "$count" "$median" "$worst"

# Now Playing: a fresh program for each style, with a player playing long tones.
plugin=$(dpkg -L mpv-mpris 2>/dev/null | grep '/mpris.so$' | head -n1 || true)
if ! command -v mpv >/dev/null || ! command -v ffmpeg >/dev/null || [ ! -f "$plugin" ]; then
    echo "now playing: skipped (needs mpv, mpv-mpris and ffmpeg)"
    exit 0
fi
kill "$app"; wait "$app" 2>/dev/null || true
mkdir -p "$work/media"
ffmpeg -loglevel error -y -f lavfi -i "sine=frequency=440:duration=3600" -metadata title="Tone" \
    -metadata artist="Oscillator" "$work/media/tone.ogg"
ffmpeg -loglevel error -y -f lavfi -i "color=c=0x8a6a55:size=300x300" -frames:v 1 "$work/media/cover.png"
mpv --no-config --no-video --ao=null --idle=no --really-quiet --script="$plugin" \
    "$work/media/tone.ogg" >/dev/null 2>&1 &
pids+=("$!")

# Starts the program with `style`, opens the panel and sets phase_cpu and phase_x to its and the
# X server's CPU s/min (scheduler clock) over the phase; with `hidden` it measures the closed
# panel instead.
now_playing_phase() {
    local style=$1 state=$2
    printf '{"hiddenModules": ["weather", "storage"], "nowPlayingStyle": "%s"}' "$style" \
        >"$XDG_CONFIG_HOME/studio.hushwell.vantorel.json"
    "$binary" >"$work/vantorel-$style.log" 2>&1 &
    local program=$!
    pids+=("$program")
    for _ in $(seq 100); do grep -q launched "$work/vantorel-$style.log" && break; sleep 0.1; done
    xdotool key ctrl+alt+s
    sleep 3
    # Hidden, the worker threads of the open panel expire after 30 idle seconds first: a thread
    # that ends during the phase would take its time out of the sum.
    if [ "$state" = hidden ]; then xdotool key ctrl+alt+s; sleep 30; fi
    sleep 5
    local run0 run1 xrun0 xrun1 wakes0 wakes1
    run0=$(runtime "$program"); xrun0=$(runtime "$xvfb"); wakes0=$(wakeups "$program")
    sleep "$seconds"
    run1=$(runtime "$program"); xrun1=$(runtime "$xvfb"); wakes1=$(wakeups "$program")
    if ! kill "$program" 2>/dev/null; then
        echo "the program ended during the $style phase:" >&2
        tail -n 20 "$work/vantorel-$style.log" >&2
        exit 1
    fi
    wait "$program" 2>/dev/null || true
    phase_cpu=$(awk -v a="$run0" -v b="$run1" -v s="$seconds" 'BEGIN { print (b - a) * 60 / s }')
    phase_x=$(awk -v a="$xrun0" -v b="$xrun1" -v s="$seconds" 'BEGIN { print (b - a) * 60 / s }')
    phase_wakes=$(awk -v a="$wakes0" -v b="$wakes1" -v s="$seconds" 'BEGIN { print (b - a) * 60 / s }')
}
now_playing_phase compact open
compact=$phase_cpu compact_x=$phase_x
now_playing_phase turntable open
turntable=$phase_cpu turntable_x=$phase_x
now_playing_phase turntable hidden
hidden_np=$phase_cpu hidden_np_x=$phase_x hidden_np_wakes=$phase_wakes
printf 'open, Now Playing (compact, playing) + System + Network: %.3f CPU s/min (X server %.3f), %+.3f over System + Network alone\n' \
    "$compact" "$compact_x" "$(awk -v a="$compact" -v b="$open_run" 'BEGIN { print a - b }')"
printf 'open, Now Playing (turntable, spinning) + System + Network: %.3f CPU s/min (X server %.3f)\n' \
    "$turntable" "$turntable_x"
fps=12 # RecordTurn::framesPerSecond
frames=$((fps * 60))
printf 'the spin: %.3f CPU s/min over the compact style at %s frames/s, %.3f ms per frame (X server %.3f ms)\n' \
    "$(awk -v a="$turntable" -v b="$compact" 'BEGIN { print a - b }')" "$fps" \
    "$(awk -v a="$turntable" -v b="$compact" -v f="$frames" 'BEGIN { print (a - b) * 1000 / f }')" \
    "$(awk -v a="$turntable_x" -v b="$compact_x" -v f="$frames" 'BEGIN { print (a - b) * 1000 / f }')"
printf 'hidden, a player playing: %.4f CPU s/min (X server %.4f), %.1f wake-ups/min\n' \
    "$hidden_np" "$hidden_np_x" "$hidden_np_wakes"

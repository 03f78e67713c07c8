#!/usr/bin/env bash
# What the running program costs on a desktop: Xvfb + openbox + a private session bus.
#   hidden, mouse still: CPU seconds and voluntary context switches per second
#   open with System and Network: CPU seconds per minute (and the X server's), resident memory
#   summon to first frame: from the program's own timing lines, over several summons
#   with an mpv player playing (when mpv and mpv-mpris are installed): open with Now Playing in
#   the compact style and in the turntable style beside System and Network, and hidden
#   every module shown (Now Playing compact and playing, the weather from a loopback server, System
#   with apps by memory, Network, Storage): resident memory right after the launch and settled,
#   CPU s/min (also with a busy neighbour), resident memory open, hidden after the first close
#   (when the pages only the first summon used go back)
#   and after 20 more open/close cycles, summon to first frame over those 20 summons and over 10
#   more, each after a rest
# Usage: bench/desktop-cost.sh [build dir] [seconds per phase]
# Needs the vantorel, vantorel-nowplaying-adapter and weather-server targets built.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
seconds=${2:-60}
source tools/desktop-session.sh

# "over N summons: median M ms, worst W ms" for the program's first-frame lines in `log`, from the
# `from`th on (1 = all).
summons() {
    local log=$1 from=$2
    { grep -o 'first frame [0-9.]* ms' "$log" || true; } |
        awk -v from="$from" 'NR >= from { print $3 }' | sort -n | awk '{ a[NR] = $1 }
            END { printf "over %d summons: median %s ms, worst %s ms", NR,
                  NR ? a[int((NR + 1) / 2)] : "none", NR ? a[NR] : "none" }'
}

# Only System and Network shown.
cat >"$settings_file" <<'JSON'
{"hiddenModules": ["nowPlaying", "weather", "storage"]}
JSON
start_vantorel "$work/vantorel.log"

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

summon_figures=$(summons "$work/vantorel.log" 1)

printf 'hidden, mouse still (%ss): %.3f CPU s (scheduler clock %.4f s), %.2f voluntary switches/s, RSS %s MB\n' \
    "$seconds" "$hidden_cpu" "$hidden_run" "$hidden_switches" "$hidden_rss"
printf 'open, System + Network: %.3f CPU s/min by ticks, %.3f CPU s/min by the scheduler clock (X server %.3f / %.3f), RSS %s MB\n' \
    "$open_cpu" "$open_run" "$open_xcpu" "$open_xrun" "$open_rss"
[ "$threads0" = "$threads1" ] || echo "note: threads came or went during the open phase; the scheduler figure misses their time"
printf 'summon to first frame %s\n' "$summon_figures"

# Now Playing: a fresh program for each style, with a player playing long tones.
if ! start_player; then
    echo "now playing and every module: skipped (needs mpv, mpv-mpris and ffmpeg)"
    exit 0
fi
kill "$app"; wait "$app" 2>/dev/null || true

# Starts the program with `style`, opens the panel and sets phase_cpu and phase_x to its and the
# X server's CPU s/min (scheduler clock) over the phase; with `hidden` it measures the closed
# panel instead.
now_playing_phase() {
    local style=$1 state=$2
    printf '{"hiddenModules": ["weather", "storage"], "nowPlayingStyle": "%s"}' "$style" \
        >"$settings_file"
    start_vantorel "$work/vantorel-$style.log"
    local program=$app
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

# Every module shown, a fresh program, pointer resting over the panel: one open measured, then
# 20 open/close cycles whose first frames are the summon figures. The program starts at login,
# long before the first summon, so it is left to settle first; the RSS right after the launch is
# printed too.
start_weather_server
every_module_settings
log=$work/vantorel-every.log
start_vantorel "$log"
launch_rss=$(rss "$app")
sleep 3
settled_rss=$(rss "$app")
xdotool key ctrl+alt+s
await_line "$log" opened 1
sleep 5
# Sets phase_cpu and phase_x to the program's and the X server's CPU s/min (scheduler clock) and
# phase_probe to its children's (by ticks) over one phase.
measure_open() {
    local run0 run1 xrun0 xrun1 child0 child1
    run0=$(runtime "$app"); xrun0=$(runtime "$xvfb"); child0=$(children_cpu "$app")
    sleep "$seconds"
    run1=$(runtime "$app"); xrun1=$(runtime "$xvfb"); child1=$(children_cpu "$app")
    phase_cpu=$(awk -v a="$run0" -v b="$run1" -v s="$seconds" 'BEGIN { print (b - a) * 60 / s }')
    phase_x=$(awk -v a="$xrun0" -v b="$xrun1" -v s="$seconds" 'BEGIN { print (b - a) * 60 / s }')
    phase_probe=$(awk -v a="$child0" -v b="$child1" -v s="$seconds" 'BEGIN { print (b - a) * 60 / s }')
}
measure_open
every_cpu=$phase_cpu every_x=$phase_x every_probe=$phase_probe
every_rss=$(rss "$app")
# The same with a busy neighbour: one processor kept busy clearing a 32 MB buffer over and over,
# which also sweeps the caches the way a build beside the panel does.
dd if=/dev/zero of=/dev/null bs=32M 2>/dev/null &
neighbour=$!
sleep 2
measure_open
kill "$neighbour"; wait "$neighbour" 2>/dev/null || true
busy_cpu=$phase_cpu busy_x=$phase_x
xdotool key ctrl+alt+s
await_line "$log" closed 1
sleep 5
every_hidden_rss=$(rss "$app")
for number in $(seq 2 21); do
    xdotool key ctrl+alt+s
    await_line "$log" opened "$number"
    xdotool key ctrl+alt+s
    await_line "$log" closed "$number"
done
sleep 5
every_cycled_rss=$(rss "$app")
every_summons=$(summons "$log" 2)
# 10 summons each after 2 s hidden, long enough for the memory relief that follows a close.
for number in $(seq 22 31); do
    xdotool key ctrl+alt+s
    await_line "$log" opened "$number"
    sleep 1
    xdotool key ctrl+alt+s
    await_line "$log" closed "$number"
    sleep 2
done
rested_summons=$(summons "$log" 22)
printf 'every module shown, RSS right after the launch %s MB, settled %s MB\n' "$launch_rss" \
    "$settled_rss"
printf 'open, every module shown: %.3f CPU s/min by the scheduler clock (X server %.3f), RSS %s MB\n' \
    "$every_cpu" "$every_x" "$every_rss"
printf 'open, every module shown, a busy neighbour: %.3f CPU s/min (X server %.3f), %.2f times the quiet sum\n' \
    "$busy_cpu" "$busy_x" "$(awk -v a="$busy_cpu" -v b="$busy_x" -v c="$every_cpu" -v d="$every_x" \
        'BEGIN { print (a + b) / (c + d) }')"
printf 'every module shown, the storage probe (children of the program, by ticks): %.3f CPU s/min\n' \
    "$every_probe"
printf 'every module shown, summon to first frame %s\n' "$every_summons"
printf 'every module shown, RSS hidden after the first close %s MB, after 20 more open/close cycles %s MB\n' \
    "$every_hidden_rss" "$every_cycled_rss"
printf 'every module shown, summon after 2 s hidden %s\n' "$rested_summons"

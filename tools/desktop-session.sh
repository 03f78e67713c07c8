# A private desktop for measuring the running program, sourced by bench/desktop-cost.sh and
# tools/soak: Xvfb, a session bus, openbox, and a private HOME and XDG folders, all removed on
# exit. Sets `work` (a scratch folder), `xvfb` (the X server's pid) and `pids` (what to end on
# exit), and offers what a process costs and helpers to start the program, a player and the
# weather services.
# Needs `build` (the build directory) set before it is sourced.

binary=$build/bin/vantorel
# Without the adapter beside it the program shows no Now Playing, and every figure lacks it.
for target in vantorel vantorel-nowplaying-adapter; do
    [ -x "$build/bin/$target" ] || { echo "no $build/bin/$target; build it first" >&2; exit 1; }
done

work=$(mktemp -d)
pids=()
desktop_session_cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap desktop_session_cleanup EXIT

# A free display number, written by the server itself.
mkfifo "$work/display"
exec {display_fd}<>"$work/display"
Xvfb -displayfd "$display_fd" -noreset -nolisten tcp -screen 0 3840x1080x24 2>"$work/xvfb.log" &
xvfb=$!
pids+=("$xvfb")
read -r -t 10 display_number <&"$display_fd"
export DISPLAY=:$display_number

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
settings_file=$XDG_CONFIG_HOME/studio.hushwell.vantorel.json
unset QT_QPA_PLATFORM
export QT_LOGGING_RULES=studio.hushwell.vantorel.Panel.debug=true

ticks=$(getconf CLK_TCK)
cpu() { awk -v t="$ticks" '{ printf "%.4f", ($14 + $15) / t }' "/proc/$1/stat"; }
voluntary() { awk '/^voluntary_ctxt_switches/ { print $2 }' "/proc/$1/status"; }
# Exact on-CPU time of every thread (the kernel's scheduler clock), where /proc/PID/stat is
# sampled at clock ticks: a process that runs a fraction of a millisecond per wake-up gets only
# a handful of ticks a minute there.
runtime() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ s += $1 } END { printf "%.4f", s / 1e9 }'; }
# CPU seconds of the program's children that ended and were waited for (the storage probe the
# open panel runs every 30 s), by clock ticks: the scheduler clock above leaves them out.
children_cpu() { awk -v t="$ticks" '{ printf "%.4f", ($16 + $17) / t }' "/proc/$1/stat"; }
# Voluntary context switches of every thread: how often the program woke up and slept again.
wakeups() { cat /proc/"$1"/task/*/status 2>/dev/null | awk '/^voluntary_ctxt_switches/ { s += $2 } END { print s + 0 }'; }
threads() { ls /proc/"$1"/task | sort | tr '\n' ' '; }
# "thread id, name, voluntary switches", a line per thread.
thread_wakeups() {
    local task
    for task in /proc/"$1"/task/*; do
        printf '%s %s %s\n' "${task##*/}" "$(tr ' ' _ <"$task/comm")" \
            "$(awk '/^voluntary_ctxt_switches/ { print $2 }' "$task/status")"
    done | sort
}
rss() { awk '/^VmRSS/ { printf "%.1f", $2 / 1024 }' "/proc/$1/status"; }
rss_kb() { awk '/^VmRSS/ { print $2 }' "/proc/$1/status"; }
# Resident memory by kind: the program's own heap and stacks, and pages of mapped files (code of
# the libraries touched so far, fonts).
rss_kinds() {
    awk '/^RssAnon/ { a = $2 } /^RssFile/ { f = $2 } /^RssShmem/ { s = $2 }
        END { printf "anonymous %.1f, files %.1f, shared %.1f", a / 1024, f / 1024, s / 1024 }' "/proc/$1/status"
}
rss_anonymous() { awk '/^RssAnon/ { printf "%.1f", $2 / 1024 }' "/proc/$1/status"; }
descriptors() { ls /proc/"$1"/fd | wc -l; }
thread_count() { ls /proc/"$1"/task | wc -l; }

# Starts the program with its output in `log` and sets `app` once it has launched.
start_vantorel() {
    local log=$1
    "$binary" >"$log" 2>&1 &
    app=$!
    pids+=("$app")
    for _ in $(seq 100); do grep -q launched "$log" && return 0; sleep 0.1; done
    echo "the program did not launch:" >&2
    tail -n 20 "$log" >&2
    exit 1
}

# Waits until `log` holds `count` lines with the program's debug line `line` ("opened",
# "closed"): an open or close finished, animation included.
await_line() {
    local log=$1 line=$2 count=$3
    for _ in $(seq 750); do
        [ "$(grep -c "Panel: $line\$" "$log")" -ge "$count" ] && return 0
        sleep 0.02
    done
    echo "no \"$line\" number $count from the program:" >&2
    tail -n 20 "$log" >&2
    exit 1
}

# An mpv player on the session bus by its MPRIS plugin, playing a tone that lasts longer than any
# measurement (a restart is a change the program hears of), sampled coarsely so it is made
# quickly; fails (status 1) when mpv, mpv-mpris or ffmpeg is missing.
start_player() {
    local plugin
    plugin=$(dpkg -L mpv-mpris 2>/dev/null | grep '/mpris.so$' | head -n1 || true)
    if ! command -v mpv >/dev/null || ! command -v ffmpeg >/dev/null || [ ! -f "$plugin" ]; then
        return 1
    fi
    mkdir -p "$work/media"
    ffmpeg -loglevel error -y -f lavfi -i "sine=frequency=440:duration=7200:sample_rate=4000" \
        -metadata title="Tone" -metadata artist="Oscillator" "$work/media/tone.ogg"
    ffmpeg -loglevel error -y -f lavfi -i "color=c=0x8a6a55:size=300x300" -frames:v 1 "$work/media/cover.png"
    mpv --no-config --no-video --ao=null --idle=no --really-quiet --script="$plugin" \
        "$work/media/tone.ogg" >/dev/null 2>&1 &
    pids+=("$!")
}

# The weather and place-name services with recorded answers on loopback; sets `weather_url`.
start_weather_server() {
    local server=$build/bin/weather-server port=
    [ -x "$server" ] || { echo "no $server; build the weather-server target first" >&2; exit 1; }
    "$server" >"$work/weather-port" 2>"$work/weather.log" &
    pids+=("$!")
    for _ in $(seq 50); do port=$(head -n1 "$work/weather-port"); [ -n "$port" ] && break; sleep 0.1; done
    [ -n "$port" ] || { echo "the weather server did not start" >&2; exit 1; }
    weather_url=http://127.0.0.1:$port
}

# Settings that show every module: Now Playing compact, the weather of a place chosen by hand
# from `weather_url`, System with apps by memory, Network and Storage.
every_module_settings() {
    cat >"$settings_file" <<EOF
{"hiddenModules": [], "nowPlayingStyle": "compact", "showAppMemory": true,
 "weatherServiceURL": "$weather_url", "geocoderURL": "$weather_url", "placeSearchURL": "$weather_url",
 "weatherLocation": {"name": "Utrecht", "latitude": 52.0907, "longitude": 5.1214}}
EOF
}

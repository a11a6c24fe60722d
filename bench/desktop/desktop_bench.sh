#!/usr/bin/env bash
# desktop_bench.sh - the saver on a real (virtual) screen: the program's own processor time and its
# drawn frames per second, for each presentation form, beside the engine alone (render mode).
# Usage: desktop_bench.sh YUKIWARI [SECONDS] [FORM...]
#   forms: windowed enlarged fullscreen preview fullscreen-mode (default: all five)
#   fullscreen-mode runs in an Xorg server with the dummy driver and a window manager, where the
#   display really switches to 640x480 (skipped when they are not installed).
# Targets: at least 59 drawn frames a second, at most 5% of one core.
set -u
if [ "${1:-}" != --inside ]; then
    command -v xvfb-run >/dev/null || { echo "desktop_bench: needs xvfb-run (Debian: xvfb)"; exit 1; }
    exec xvfb-run -a -s '-screen 0 1366x768x24 -noreset' bash "$0" --inside "$@"
fi
shift
yukiwari=$1
seconds=${2:-20}
shift 2 2>/dev/null || shift $#
forms=("$@")
[ ${#forms[@]} -eq 0 ] && forms=(windowed enlarged fullscreen preview fullscreen-mode)
export SDL_FRAMEBUFFER_ACCELERATION=0 YUKIWARI_STATS=1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
extra=()
[ -n "${YUKIWARI_TEST_RESOURCES:-}" ] && extra=(--resources "$YUKIWARI_TEST_RESOURCES")
hz=$(getconf CLK_TCK)

# cpu PID: user + system clock ticks of the process (all its threads).
cpu() { awk '{print $14 + $15}' "/proc/$1/stat"; }
# threads PID: "tid ticks" for each thread.
threads() { for t in /proc/"$1"/task/*; do echo "${t##*/} $(awk '{print $14 + $15}' "$t/stat" 2>/dev/null)"; done; }

run() {   # run FORM ARGS...: one measured run
    local form=$1; shift
    "$yukiwari" "${extra[@]}" "$@" 2>"$tmp/err" &
    local pid=$!
    sleep 2   # start-up and the first picture are not what is measured
    local c0 t0 c1 t1
    c0=$(cpu "$pid"); t0=$(date +%s.%N); threads "$pid" >"$tmp/th0"
    sleep "$seconds"
    c1=$(cpu "$pid"); t1=$(date +%s.%N); threads "$pid" >"$tmp/th1"
    kill -TERM "$pid"
    wait "$pid"
    local stats
    stats=$(grep yukiwari-stats "$tmp/err" | tail -1)
    if [ -n "${BENCH_VERBOSE:-}" ]; then
        echo "    $stats"
        # Per thread, in the order they were made: the main (event) thread first, then the clock thread.
        join "$tmp/th0" "$tmp/th1" | awk -v hz="$hz" -v s="$seconds" '{ printf "    thread %s: %.2f%%\n", $1, 100 * ($3 - $2) / hz / s }'
    fi
    awk -v f="$form" -v c="$((c1 - c0))" -v hz="$hz" -v t0="$t0" -v t1="$t1" -v s="$stats" 'BEGIN {
        split(s, kv, " "); for (i in kv) { split(kv[i], p, "="); m[p[1]] = p[2] }
        cpu = 100 * c / hz / (t1 - t0)
        printf "%-10s cpu %5.1f%% of one core   drawn %5.1f fps   presentation %.3f ms/frame   %s %s\n",
               f, cpu, m["fps"], m["present-ms"], (m["fps"] >= 59 ? "fps-ok" : "FPS-LOW"), (cpu <= 5 ? "cpu-ok" : "CPU-HIGH")
    }'
}

for form in "${forms[@]}"; do
    case $form in
    windowed) printf '000300\0' >"$tmp/s.ini"; run windowed --settings "$tmp/s.ini" /s ;;
    enlarged) printf '001300\0' >"$tmp/s.ini"; run enlarged --settings "$tmp/s.ini" /s ;;
    # Xvfb has one mode: full screen there shows the 640x480 screen scaled over the window.
    fullscreen) printf '100300\0' >"$tmp/s.ini"; run fullscreen --settings "$tmp/s.ini" /s ;;
    preview)
        helper=$(dirname "$yukiwari")/tests/programs/linux/desktop_xhelper
        if [ ! -x "$helper" ]; then echo "preview    (no $helper)"; continue; fi
        "$helper" window 320x240+40+40 >"$tmp/host" &
        hpid=$!
        sleep 0.5
        read -r hex _ <"$tmp/host"
        printf '000300\0' >"$tmp/s.ini"
        run preview --settings "$tmp/s.ini" /p "$hex"
        kill "$hpid"
        ;;
    fullscreen-mode)
        here=$(cd "$(dirname "$0")" && pwd)
        conf=$here/../../tests/programs/linux/dummy.conf
        if ! command -v Xorg >/dev/null || ! ls /usr/lib/xorg/modules/drivers/dummy_drv.so >/dev/null 2>&1 ||
            ! command -v openbox >/dev/null || [ ! -f "$conf" ]; then
            echo "fullscreen-mode (needs Xorg with the dummy driver and openbox)"
            continue
        fi
        n=90
        while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
        Xorg ":$n" -config "$conf" -noreset -novtswitch -sharevts -nolisten tcp -logfile "$tmp/xorg.log" >/dev/null 2>&1 &
        xpid=$!
        saved=$DISPLAY
        export DISPLAY=":$n"
        for ((i = 0; i < 100; i++)); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
        openbox >/dev/null 2>&1 &
        wpid=$!
        sleep 0.5
        printf '100300\0' >"$tmp/s.ini"
        run fullscreen-mode --settings "$tmp/s.ini" /s
        kill "$wpid" "$xpid" 2>/dev/null
        wait "$xpid" 2>/dev/null
        export DISPLAY=$saved
        ;;
    *) echo "unknown form $form" ;;
    esac
done

# The engine alone: the same number of callbacks in the render mode, no window at all.
ticks=$((seconds * 62))
TIMEFORMAT='%U %S'
engine=$( { time "$yukiwari" "${extra[@]}" --render --ticks "$ticks" >/dev/null 2>&1; } 2>&1 )
awk -v e="$engine" -v s="$seconds" 'BEGIN { split(e, a, " ");
    printf "engine     cpu %5.1f%% of one core   (render mode, the same callbacks, no presentation)\n", 100 * (a[1] + a[2]) / s }'

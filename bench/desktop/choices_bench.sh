#!/usr/bin/env bash
# choices_bench.sh - the saver on Xvfb in every presentation choice: its own processor time and the X
# server's (percent of one core) and its drawn frames per second, at 1366x768, 1920x1080 and 3840x2160,
# with the enlarged display (the software path: X11 shared memory, no GPU).
# Usage: choices_bench.sh YUKIWARI [SECONDS] [CYCLE-SECONDS] [DISPLAY-NUMBER]
#   SECONDS each (default 15); CYCLE-SECONDS (default 150, 0 to skip) for the show-cycle runs at
#   1920x1080 in the sharp and the smooth choices. Targets: at least 59 drawn fps everywhere; over a
#   show cycle at 1920x1080 at most 5% of a core in the sharp choices, 10% in the smooth ones.
set -u
yukiwari=$1
seconds=${2:-15}
cycle=${3:-150}
display=${4:-171}
export SDL_FRAMEBUFFER_ACCELERATION=0 YUKIWARI_STATS=1
tmp=$(mktemp -d)
xpid=
trap '[ -n "$xpid" ] && kill "$xpid" 2>/dev/null; rm -rf "$tmp"' EXIT
hz=$(getconf CLK_TCK)
ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

server() {   # server WxH: a fresh Xvfb of that size on our display number
    [ -n "$xpid" ] && kill "$xpid" 2>/dev/null && wait "$xpid" 2>/dev/null
    Xvfb ":$display" -screen 0 "${1}x24" -nolisten tcp -noreset >/dev/null 2>&1 &
    xpid=$!
    export DISPLAY=":$display"
    for ((i = 0; i < 100; i++)); do xdpyinfo >/dev/null 2>&1 && return 0; sleep 0.1; done
    echo "choices_bench: no Xvfb on :$display"; exit 1
}

run() {   # run SIZE SECONDS SCALING FILTER [TARGET%]
    local size=$1 s=$2 scaling=$3 filter=$4 target=${5:-}
    printf '001300\0scaling=%s\nfilter=%s\n' "$scaling" "$filter" >"$tmp/s.ini"
    "$yukiwari" --settings "$tmp/s.ini" /s 2>"$tmp/err" &
    local pid=$!
    sleep 2   # start-up and the first picture are not what is measured
    local c0 x0 t0 c1 x1 t1
    c0=$(ticks "$pid"); x0=$(ticks "$xpid"); t0=$(date +%s.%N)
    sleep "$s"
    c1=$(ticks "$pid"); x1=$(ticks "$xpid"); t1=$(date +%s.%N)
    kill -TERM "$pid"
    wait "$pid"
    local stats
    stats=$(grep 'yukiwari-stats: seconds' "$tmp/err" | tail -1)
    awk -v size="$size" -v ch="$scaling $filter" -v c="$((c1 - c0))" -v x="$((x1 - x0))" -v hz="$hz" -v t0="$t0" -v t1="$t1" \
        -v s="$stats" -v target="$target" 'BEGIN {
        split(s, kv, " "); for (i in kv) { split(kv[i], p, "="); m[p[1]] = p[2] }
        cpu = 100 * c / hz / (t1 - t0); xs = 100 * x / hz / (t1 - t0)
        verdict = (m["fps"] >= 59 ? "fps-ok" : "FPS-LOW")
        if (target != "") verdict = verdict " " (cpu <= target ? "cpu-ok" : "CPU-HIGH") " (target " target "%)"
        printf "%-9s  %-20s saver %5.1f%%  X server %5.1f%%  drawn %5.1f fps  %s\n", size, ch, cpu, xs, m["fps"], verdict
    }'
}

choices=("stretch sharp" "stretch smooth" "stretch sharp-smooth" "fit sharp" "fit smooth" "fill sharp-smooth" "integer sharp" "centre sharp")
for size in 1366x768 1920x1080 3840x2160; do
    server "$size"
    for c in "${choices[@]}"; do run "$size" "$seconds" $c; done
done
if [ "$cycle" -gt 0 ]; then
    server 1920x1080
    echo "over ${cycle} s of the show (a cycle) at 1920x1080:"
    run 1920x1080 "$cycle" fit sharp 5
    run 1920x1080 "$cycle" fit smooth 10
fi

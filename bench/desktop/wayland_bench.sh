#!/usr/bin/env bash
# wayland_bench.sh - the saver native under a headless sway (no GPU: Mesa's llvmpipe is all the GL
# there is): its own processor time and sway's (percent of one core), its drawn frames per second,
# and the Wayland presentation's commits, for SDL's renderer (before: YUKIWARI_PRESENT=gpu) and the
# saver's own shared-memory buffers (after), at 1920x1080 + 1280x1024 and at 1920x1080 alone, in the
# sharp and the smooth choices of the enlarged display.
# Usage: wayland_bench.sh YUKIWARI [SECONDS] [CYCLE-SECONDS]
#   SECONDS each (default 15); CYCLE-SECONDS (default 150, 0 to skip) for the show-cycle runs of the
#   shared-memory path at 1920x1080 alone. Targets: at least 59 drawn fps; over a show cycle at
#   1920x1080 at most 5% of a core in the sharp choices, 10% in the smooth ones.
set -u
yukiwari=$1
seconds=${2:-15}
cycle=${3:-150}
for tool in sway swaymsg; do
    command -v "$tool" >/dev/null || { echo "wayland_bench: needs $tool (Debian: sway)"; exit 1; }
done
export YUKIWARI_STATS=1 SDL_VIDEODRIVER=wayland
unset DISPLAY
tmp=$(mktemp -d)
SWAY_PID=
stop_sway() { [ -n "$SWAY_PID" ] && kill "$SWAY_PID" 2>/dev/null && wait "$SWAY_PID" 2>/dev/null; SWAY_PID=; }
trap 'stop_sway; rm -rf "$tmp"' EXIT
hz=$(getconf CLK_TCK)
ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

compositor() {   # compositor OUTPUTS: a fresh headless sway with 1 or 2 outputs, in a runtime directory of its own
    stop_sway
    local run=$tmp/sway$1
    rm -rf "$run"; mkdir -m 0700 "$run"
    cat >"$run/sway.conf" <<'CONF'
xwayland disable
mouse_warping none
focus_follows_mouse no
default_border none
default_floating_border none
output HEADLESS-1 resolution 1920x1080 position 0 0
output HEADLESS-2 resolution 1280x1024 position 1920 0
CONF
    local as=()
    [ "$(id -u)" = 0 ] && as=(unshare --map-user=1000 --map-group=1000)
    ( exec env -u SWAYSOCK -u WAYLAND_DISPLAY XDG_RUNTIME_DIR="$run" WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 \
        WLR_RENDERER=pixman "${as[@]}" sway -c "$run/sway.conf" ) >"$run/sway.log" 2>&1 </dev/null &
    SWAY_PID=$!
    local i sock=
    for ((i = 0; i < 250; i++)); do
        sock=$(ls "$run"/sway-ipc.*.sock 2>/dev/null) && SWAYSOCK=$sock swaymsg -t get_version >/dev/null 2>&1 && break
        sleep 0.02
    done
    export XDG_RUNTIME_DIR=$run SWAYSOCK=$sock WAYLAND_DISPLAY=$(cd "$run" && ls wayland-* | grep -v '\.lock$' | head -n1)
    [ "$1" = 2 ] && swaymsg create_output >/dev/null
    [ "$(swaymsg -t get_outputs -r | grep -c '"name"')" = "$1" ] || { echo "wayland_bench: sway has not $1 outputs"; exit 1; }
}

run() {   # run OUTPUTS-NAME PATH SECONDS SCALING FILTER [TARGET%]
    local where=$1 path=$2 s=$3 scaling=$4 filter=$5 target=${6:-}
    printf '001300\0monitors=each\nscaling=%s\nfilter=%s\n' "$scaling" "$filter" >"$tmp/s.ini"
    if [ "$path" = renderer ]; then YUKIWARI_PRESENT=gpu "$yukiwari" --settings "$tmp/s.ini" /s 2>"$tmp/err" &
    else "$yukiwari" --settings "$tmp/s.ini" /s 2>"$tmp/err" & fi
    local pid=$!
    sleep 2   # start-up and the first picture are not what is measured
    local c0 w0 t0 c1 w1 t1
    c0=$(ticks "$pid"); w0=$(ticks "$SWAY_PID"); t0=$(date +%s.%N)
    sleep "$s"
    c1=$(ticks "$pid"); w1=$(ticks "$SWAY_PID"); t1=$(date +%s.%N)
    kill -TERM "$pid"
    wait "$pid"
    local stats wl
    stats=$(grep 'yukiwari-stats: seconds' "$tmp/err" | tail -1)
    wl=$(grep 'yukiwari-stats: wayland' "$tmp/err" | tail -1)
    if [ "$path" = shm ] && ! grep -q 'presentation=wayland-shm' "$tmp/err"; then echo "wayland_bench: the saver did not present from its buffers"; fi
    awk -v where="$where" -v path="$path" -v ch="$scaling $filter" -v c="$((c1 - c0))" -v w="$((w1 - w0))" -v hz="$hz" \
        -v t0="$t0" -v t1="$t1" -v s="$stats $wl" -v target="$target" 'BEGIN {
        split(s, kv, " "); for (i in kv) { split(kv[i], p, "="); m[p[1]] = p[2] }
        cpu = 100 * c / hz / (t1 - t0); ws = 100 * w / hz / (t1 - t0)
        verdict = (m["fps"] >= 59 ? "fps-ok" : "FPS-LOW")
        if (target != "") verdict = verdict " " (cpu <= target ? "cpu-ok" : "CPU-HIGH") " (target " target "%)"
        extra = path == "shm" ? sprintf("  commits %d, all held %d", m["commits"], m["all-buffers-held"]) : ""
        printf "%-22s %-9s %-14s saver %5.1f%%  sway %4.1f%%  drawn %5.1f fps  %s%s\n", where, path, ch, cpu, ws, m["fps"], verdict, extra
    }'
}

for outputs in 2 1; do
    compositor "$outputs"
    where=$([ "$outputs" = 2 ] && echo "1920x1080 + 1280x1024" || echo "1920x1080")
    for path in renderer shm; do
        for c in "fit sharp" "fit smooth" "stretch sharp"; do run "$where" "$path" "$seconds" $c; done
    done
done
if [ "$cycle" -gt 0 ]; then
    echo "over ${cycle} s of the show (a cycle) at 1920x1080, the saver's own buffers:"
    run 1920x1080 shm "$cycle" fit sharp 5
    run 1920x1080 shm "$cycle" fit smooth 10
fi

#!/usr/bin/env bash
# wayland.sh - the saver native under a headless Wayland compositor (sway with two outputs, 1920x1080
# and 1280x1024 to its right): a full-screen window on each output, the picture on both by the
# choices, the renderer's picture equal to the plain rendering, the refused mode switch, an idle
# daemon starting it, and closing on a key or a signal. Skipped (77) without sway, grim and wtype.
set -u
for tool in sway swaymsg grim wtype jq; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed (Debian: sway grim wtype jq)"; exit 77; }
done
YUKIWARI=${YUKIWARI:?the program}
failures=0
checks=0
ok() { checks=$((checks + 1)); echo "ok   $*"; }
fail() { checks=$((checks + 1)); failures=$((failures + 1)); echo "FAIL $*"; }
check() { local what=$1; shift; if "$@"; then ok "$what"; else fail "$what"; fi; }

run=$(mktemp -d)   # the compositor's runtime directory and this test's files
pids=()
cleanup() {
    for p in "${pids[@]}"; do kill -9 "$p" 2>/dev/null; done
    [ -n "${SWAY_PID:-}" ] && kill "$SWAY_PID" 2>/dev/null && wait "$SWAY_PID" 2>/dev/null
    rm -rf "$run"
}
trap cleanup EXIT
cat >"$run/sway.conf" <<'CONF'
xwayland disable
mouse_warping none
focus_follows_mouse no
default_border none
default_floating_border none
output HEADLESS-1 resolution 1920x1080 position 0 0
output HEADLESS-2 resolution 1280x1024 position 1920 0
CONF
# sway refuses to run as root: in a user namespace it is an ordinary user, and root's clients reach it.
as=()
[ "$(id -u)" = 0 ] && as=(unshare --map-user=1000 --map-group=1000)
( exec env -u SWAYSOCK -u WAYLAND_DISPLAY -u DISPLAY XDG_RUNTIME_DIR="$run" WLR_BACKENDS=headless \
    WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman "${as[@]}" sway -c "$run/sway.conf" ) >"$run/sway.log" 2>&1 </dev/null &
SWAY_PID=$!
for ((i = 0; i < 250; i++)); do
    sock=$(ls "$run"/sway-ipc.*.sock 2>/dev/null) && SWAYSOCK=$sock swaymsg -t get_version >/dev/null 2>&1 && break
    kill -0 "$SWAY_PID" 2>/dev/null || break
    sleep 0.02
done
if ! SWAYSOCK=${sock:-none} swaymsg -t get_version >/dev/null 2>&1; then
    echo "SKIP: sway did not start:"; tail -5 "$run/sway.log"; exit 77
fi
export XDG_RUNTIME_DIR=$run SWAYSOCK=$sock WAYLAND_DISPLAY=$(cd "$run" && ls wayland-* | grep -v '\.lock$' | head -n1)
unset DISPLAY
swaymsg create_output >/dev/null   # HEADLESS-2, sized by the configuration
# A missing compositor must be an error, not SDL's silent offscreen driver.
export SDL_VIDEODRIVER=wayland NO_AT_BRIDGE=1
check "the compositor has two outputs" test "$(swaymsg -t get_outputs -r | jq length)" = 2

pixel() { grim -g "$1,$2 1x1" -t ppm - 2>/dev/null | tail -c 3 | od -An -tu1 | tr -s ' ' | sed 's/^ //'; }
# lit X Y: the picture is there (neither black nor the compositor's grey), within 10 seconds.
lit() {
    local i p
    for ((i = 0; i < 50; i++)); do
        p=$(pixel "$1" "$2")
        set -- "$1" "$2" $p
        [ $# -eq 5 ] && [ $(($3 + $4 + $5)) -gt 60 ] && ! { [ "$3" = 63 ] && [ "$4" = 63 ] && [ "$5" = 63 ]; } && return 0
        set -- "$1" "$2"
        sleep 0.2
    done
    echo "     (pixel $1,$2 = ${p:-?})"
    return 1
}
black() { [ "$(pixel "$1" "$2")" = "0 0 0" ] || { echo "     (pixel $1,$2 = $(pixel "$1" "$2"))"; return 1; }; }
windows() { swaymsg -t get_tree -r | jq '[recurse(.nodes[]?, .floating_nodes[]?) | select(.app_id == "yukiwari")] | length'; }
start() {
    YUKIWARI_STATS=1 YUKIWARI_VERIFY=1 YUKIWARI_DEBUG=1 "$YUKIWARI" "$@" 2>"$run/err" &
    pid=$!
    pids+=("$pid")
}
finished() {   # finished SECONDS: the program ended; its status in $status
    local i
    for ((i = 0; i < $1 * 20; i++)); do
        if ! kill -0 "$pid" 2>/dev/null; then wait "$pid"; status=$?; return 0; fi
        sleep 0.05
    done
    return 1
}
verified() {
    local line
    line=$(grep 'yukiwari-stats: seconds' "$run/err" | tail -1)
    [[ "$line" =~ verified=([0-9]+)\ differed=0 ]] && [ "${BASH_REMATCH[1]}" -ge 1 ] && return 0
    echo "     (${line:-no statistics})"
    return 1
}
# ends_on CMD...: the input CMD ends the saver within 3 seconds; a virtual device's first event can
# be lost on a loaded machine (the client binds it only once it exists), so it is sent up to 3 times.
ends_on() {
    local try
    for try in 1 2 3; do
        "$@"
        finished 3 && return 0
    done
    return 1
}
ready() { local i; for ((i = 0; i < 100; i++)); do grep -q mouse-ready "$run/err" && return 0; sleep 0.05; done; return 1; }

# Enlarged display, one fitted copy on each output.
printf '001300\0' >"$run/enlarged.ini"
start --settings "$run/enlarged.ini" --monitors each --scaling fit /s
check "a full-screen window on each output" bash -c 'for i in $(seq 50); do [ "$('"$(declare -f windows)"'; windows)" = 2 ] && exit 0; sleep 0.1; done; exit 1'
check "the first output shows the picture" lit 960 540
check "the second one too" lit 2560 512
check "... fitted: black bars above and below it there (1280x960 on 1280x1024)" black 2560 10
check "... and left and right of it on the first (1440x1080 on 1920x1080)" black 100 540
ready
[ -n "${SHOTS:-}" ] && sleep 2 && grim "$SHOTS/wayland-each-fit.png"
sleep 1
check "a key closes the saver" ends_on wtype -s 200 -k Escape
check "... with exit status 0" test "${status:-x}" = 0
check "what the renderer drew is the plain rendering of the views" verified

# Pointer input (a virtual pointer; each run of the helper is a new device that enters where the
# cursor is): a movement of 3 pixels leaves the saver running, one of 80 ends it; so does a click.
if [ -n "${WLPOINTER:-}" ]; then
    start --settings "$run/enlarged.ini" /s
    ready
    sleep 0.5
    "$WLPOINTER" move 2 1
    sleep 0.5
    check "a pointer movement of 3 pixels leaves it running" kill -0 "$pid"
    check "one of 80 pixels ends it" ends_on "$WLPOINTER" move 40 40
    check "... with exit status 0" test "${status:-x}" = 0
    start --settings "$run/enlarged.ini" /s
    ready
    sleep 0.5
    check "a click ends it" ends_on "$WLPOINTER" click
else
    echo "skip no pointer helper (built with wayland-client)"
fi

# A session with an X display too (a compositor's X server for older programs; here one that does not
# exist): the saver is still drawn natively.
printf '001300\0' >"$run/Yukiwari.ini"
( unset SDL_VIDEODRIVER; export DISPLAY=:189; exec "$YUKIWARI" --settings "$run/Yukiwari.ini" /s ) 2>"$run/err" &
pid=$!
pids+=("$pid")
check "with DISPLAY set as well, the saver's windows are Wayland ones" lit 960 540
kill -TERM "$pid"
check "... and it ends on SIGTERM" finished 5

# Full screen: the compositor switches no modes, so the picture is scaled instead (default choices:
# stretched over each window's part of the desktop), with one debug line.
printf '100300\0' >"$run/full.ini"
start --settings "$run/full.ini" /s
check "full screen: the first output shows the picture" lit 10 10
check "... so does the second, to its corner" lit 3190 1014
ready
kill -TERM "$pid"
check "SIGTERM ends it" finished 5
check "... with exit status 0" test "${status:-x}" = 0
check "... the refused switch said why, once" test "$(grep -c 'changeMode : 640x480 refused (the video driver switches no modes)' "$run/err")" = 1

# The idle daemon compositor users run starts it; a key ends it again.
if command -v swayidle >/dev/null; then
    printf '001300\0' >"$run/Yukiwari.ini"
    swayidle -w timeout 1 "$YUKIWARI --settings $run/Yukiwari.ini /s" >"$run/idle.log" 2>&1 &
    idle=$!
    pids+=("$idle")
    check "swayidle starts the saver after a second of idleness" lit 960 540
    sleep 1
    gone() {
        local i try
        for try in 1 2 3; do
            wtype -s 200 -k Escape
            for ((i = 0; i < 60; i++)); do [ "$(windows)" = 0 ] && return 0; sleep 0.05; done
        done
        return 1
    }
    check "... and a key ends it" gone
    kill "$idle" 2>/dev/null
else
    echo "skip swayidle is not installed"
fi
# HiDPI: an output at scale 2 gets the picture in its real pixels (not drawn at half size and then
# enlarged by the compositor): 1:1 centred, it covers 640 of the output's 1920 pixels.
if command -v convert >/dev/null; then
    swaymsg output HEADLESS-1 scale 2 >/dev/null
    start --settings "$run/full.ini" --monitors each --scaling centre /s
    ready
    sleep 1
    grim -o HEADLESS-1 "$run/hidpi.png"
    at() { convert "$run/hidpi.png" -format "%[fx:int(255*(p{$1,$2}.r+p{$1,$2}.g+p{$1,$2}.b))]" info:; }
    check "scale 2: the picture's left edge at real pixel 640 (dark before it)" test "$(at 600 540)" -lt 10
    check "... and the picture after it" test "$(at 700 540)" -gt 60
    check "... its right edge at real pixel 1280" test "$(at 1300 540)" -lt 10
    kill -TERM "$pid"
    finished 5
    check "... what the renderer drew is the plain rendering" verified
    swaymsg output HEADLESS-1 scale 1 >/dev/null
else
    echo "skip imagemagick (convert) is not installed: no HiDPI check"
fi
echo "$checks checks, $failures failed"
[ "$failures" -eq 0 ]

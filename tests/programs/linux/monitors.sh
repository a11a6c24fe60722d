#!/usr/bin/env bash
# monitors.sh - two 1920x1080 monitors side by side on one 3840x1080 screen (RandR 1.5 monitors, the
# left one primary): one copy on each, the primary alone, one picture over both, and full screen on a
# display without a 640x480 mode scaled by the choice instead of switched. Runs in a 3840x1080 Xvfb.
source "$(dirname "$0")/lib.sh"
ini=$TMP/Yukiwari.ini
command -v xrandr >/dev/null || { echo "SKIP: xrandr is not installed (Debian: x11-xserver-utils)"; exit 77; }
# -noreset keeps the monitors: each xrandr run is the server's only client.
xrandr --setmonitor '*L' 1920/508x1080/286+0+0 screen >/dev/null
xrandr --setmonitor R 1920/508x1080/286+1920+0 none >/dev/null
check "the server has two monitors" test "$(xrandr --listmonitors | sed -n 's/^Monitors: //p')" = 2

verified() {
    local line n d
    line=$(grep 'yukiwari-stats: seconds' "$TMP/err.last" | tail -1)
    n=$(sed -n 's/.*verified=\([0-9]*\).*/\1/p' <<<"$line")
    d=$(sed -n 's/.*differed=\([0-9]*\).*/\1/p' <<<"$line")
    [ -n "$n" ] && [ "$n" -ge "$1" ] && [ "$d" = 0 ] && return 0
    echo "     (${line:-no statistics})"
    return 1
}
# shot NAME: the screen as docs/ keeps it, when SHOTS names a directory.
shot() { [ -n "${SHOTS:-}" ] && sleep 3 && import -window root "$SHOTS/$1.png"; return 0; }

# picture GEOMETRY: the picture is up there; black GEOMETRY: nothing is drawn there.
picture() { until_region "$1" nonblack -gt $(( $(tr 'x+' '  ' <<<"$1" | awk '{print int($1*$2*0.8)}') )) 10; }
black() { until_region "$1" nonblack -eq 0 2; }

# Enlarged display, by the monitor and scaling choices; the comparison with the plain rendering on.
settings "$ini" 001300
run() {   # run NAME ARGS...: checks come from the caller while it runs
    YUKIWARI_STATS=1 YUKIWARI_VERIFY=1 start --settings "$ini" "${@:2}" /s
}
stop() {   # after a second: whole-buffer presentations to compare
    sleep 1
    kill -TERM "$pid"
    finished "$pid" 5
}

run each --monitors each --scaling fit
check "each, fit: the left monitor shows the picture between bars" picture 1440x1080+240+0
check "... and so does the right one" picture 1440x1080+2160+0
check "... bars on both sides of both" black 240x1080+0+0
check "... (the middle ones)" black 480x1080+1680+0
check "... (the last one)" black 240x1080+3600+0
shot monitors-each-fit
stop
check "each: the screen shows the plain rendering of the views" verified 1
# Mesa's software GL calls itself accelerated; only a hardware GL takes the choices to the renderer.
check "... drawn by the software path, not on software GL" bash -c '! grep -q "renderer=" "$1"' _ "$TMP/err.last"

# The same choices from the settings file's lines after its zero byte.
printf '001300\0scaling=fit\nmonitors=each\n' >"$ini"
run each-file
check "each, fit from the settings file: the right monitor's copy" picture 1440x1080+2160+0
check "... between bars" black 480x1080+1680+0
stop
settings "$ini" 001300

run primary --monitors primary --scaling fit
check "primary: the primary (left) shows the picture" picture 1440x1080+240+0
check "... the other monitor stays black" black 1920x1080+1920+0
stop
check "primary: the plain rendering" verified 1

run span --monitors span --scaling fit
check "span, fit: one picture over both, centred" picture 1440x1080+1200+0
check "... black beside it" black 1200x1080+0+0
shot monitors-span-fit
stop

# A screen cut by monitors but the default choices: the enlarged display as it always was.
run stretch
check "span, stretch: the picture covers the whole screen" picture 3840x1080+0+0
stop
check "... the plain rendering" verified 1

# Full screen where the display offers no 640x480: refused, the picture scaled by the choice, one line.
settings "$ini" 100300
YUKIWARI_DEBUG=1 run refused --scaling integer --monitors each
check "refused switch, integer, each: 2x on the left monitor" picture 1280x960+320+60
check "... and on the right one" picture 1280x960+2240+60
check "... black around it" black 320x1080+0+0
stop
check "... one debug line says why" test "$(grep -c 'changeMode : 640x480 refused (the display has no such mode)' "$TMP/err.last")" = 1
check "... the plain rendering" verified 1
YUKIWARI_DEBUG=1 run default
check "refused switch, default choices: stretched over the whole screen" picture 3840x1080+0+0
stop
check "... with the line too" grep -q 'changeMode : 640x480 refused' "$TMP/err.last"

# A daemon's window over both monitors (a hack's window): split by the monitors it covers.
host=$TMP/host
"$XHELPER" window 3840x1080+0+0 >"$host" &
pids+=("$!")
for ((i = 0; i < 100; i++)); do read -r hex _ <"$host" && [ -n "${hex:-}" ] && break; sleep 0.05; done
settings "$ini" 001300
YUKIWARI_STATS=1 YUKIWARI_VERIFY=1 start --settings "$ini" --monitors each --scaling fit --root --window-id "$hex"
check "a daemon's window: the left monitor's part shows a fitted copy" picture 1440x1080+240+0
check "... so does the right one's" picture 1440x1080+2160+0
check "... with the bars black" black 480x1080+1680+0
stop
check "... the plain rendering of the views" verified 1
kill "${pids[-1]}"

# The renderer's path (chosen for a hardware GPU; forced here onto Mesa's software GL): the same views,
# what it drew read back and compared with the plain rendering (exact at 2x sharp, else within the
# stated tolerance).
settings "$ini" 001300
for filter in sharp smooth sharp-smooth; do
    YUKIWARI_PRESENT=gpu run gpu --monitors each --scaling integer --filter "$filter"
    check "renderer, $filter: the picture on the left monitor" picture 1280x960+320+60
    check "... and on the right one" picture 1280x960+2240+60
    check "... black around them" black 320x1080+1600+0
    stop
    check "... a GL renderer drew it" grep -q 'yukiwari-stats: renderer=opengl' "$TMP/err.last"
    check "... what it drew is the plain rendering ($filter)" verified 1
done
YUKIWARI_PRESENT=gpu run gpu --monitors span --scaling fit --filter smooth
check "renderer, span fit smooth: one picture over both" picture 1440x1080+1200+0
stop
check "... within the tolerance of the plain rendering" verified 1
finish

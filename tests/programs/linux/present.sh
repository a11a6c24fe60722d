#!/usr/bin/env bash
# present.sh - what reaches the screen: in every presentation form it is the plain rendering of the
# back buffer (the program compares them itself with YUKIWARI_VERIFY), windows that were covered are
# repainted, and SDL's window surface still draws where the X11 presentation is not used.
source "$(dirname "$0")/lib.sh"
ini=$TMP/Yukiwari.ini

# verified MIN: the program's last statistics compared at least MIN whole presentations with the
# screen and found no difference.
verified() {
    local line n d
    line=$(grep 'yukiwari-stats: seconds' "$TMP/err.last" | tail -1)
    n=$(sed -n 's/.*verified=\([0-9]*\).*/\1/p' <<<"$line")
    d=$(sed -n 's/.*differed=\([0-9]*\).*/\1/p' <<<"$line")
    if [ -n "$n" ] && [ "$n" -ge "$1" ] && [ "$d" = 0 ]; then return 0; fi
    echo "     (${line:-no statistics})"
    return 1
}
# run_verified SECONDS ARGS...: the program with the comparison on, ended by SIGTERM.
run_verified() {
    local s=$1
    shift
    YUKIWARI_STATS=1 YUKIWARI_VERIFY=1 start "$@"
    sleep "$s"
    kill -TERM "$pid"
    finished "$pid" 5
}

for form in "000300 windowed" "001300 enlarged" "100300 full-screen-scaled"; do
    set -- $form
    settings "$ini" "$1"
    run_verified 3 --settings "$ini" /s
    check "$2: the screen shows the plain rendering of the back buffer" verified 3
done

host=$TMP/host
"$XHELPER" window 320x240+100+100 --resize-after 1500 400x300 >"$host" &
hpid=$!
pids+=("$hpid")
for ((i = 0; i < 100; i++)); do read -r hex _ <"$host" && [ -n "${hex:-}" ] && break; sleep 0.05; done
settings "$ini" 000300
run_verified 3 --settings "$ini" /p "$hex"
check "preview, also after its window grew: the plain rendering" verified 20
kill "$hpid"

# A window over the saver and gone again: the saver repaints what it covered, picture and black.
cover() {   # cover GEOMETRY: a window over the saver for a moment
    "$XHELPER" window "$1" --destroy-after 800 >/dev/null &
    local c=$!
    sleep 0.4
    check "... the cover is on the screen" test "$(region "$1" magenta)" -gt 10000
    wait "$c"
}
settings "$ini" 000300
start --settings "$ini" /s
until_region 640x480+363+144 nonblack -gt 150000 10 >/dev/null
cover 400x300+200+100
check "windowed, uncovered: the picture is back" until_region 240x300+363+100 magenta -eq 0 2
check "... and so is the black beside it" until_region 163x300+200+100 nonblack -eq 0 2
kill -TERM "$pid"
finished "$pid" 3
settings "$ini" 001300
start --settings "$ini" /s
until_region 1366x768+0+0 nonblack -gt 1000000 10 >/dev/null
cover 400x300+200+100
check "enlarged, uncovered: the picture is back" until_region 400x300+200+100 magenta -eq 0 2
kill -TERM "$pid"
finished "$pid" 3

# SDL's window surface, as used where the X11 presentation cannot draw.
settings "$ini" 000300
YUKIWARI_PRESENT=sdl start --settings "$ini" /s
check "SDL's window surface: the picture appears centred" until_region 640x480+363+144 nonblack -gt 150000 10
check "... and nothing outside it" test "$(region 1366x144+0+0 nonblack)$(region 363x480+0+144 nonblack)" = 00
kill -TERM "$pid"
check "... SIGTERM ends it with 0" finished "$pid" 3
settings "$ini" 001300
YUKIWARI_PRESENT=sdl start --settings "$ini" /s
check "SDL's window surface: enlarged fills the screen" until_region 1366x768+0+0 nonblack -gt 1000000 10
kill -TERM "$pid"
finished "$pid" 3

# Servers the X11 presentation declines: without shared memory, and at 16 bits a pixel. SDL draws.
other_server() {   # other_server XVFB_ARGS...: checks the saver there
    local n=$(( $(echo "${DISPLAY#:}" | cut -d. -f1) + 50 )) xp saved=$DISPLAY
    while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
    Xvfb ":$n" -noreset -nolisten tcp "$@" >/dev/null 2>&1 &
    xp=$!
    pids+=("$xp")
    export DISPLAY=":$n"
    for ((i = 0; i < 100; i++)); do "$XHELPER" mode >/dev/null 2>&1 && break; sleep 0.05; done
    YUKIWARI_STATS=1 YUKIWARI_VERIFY=1 start --settings "$ini" /s
    check "[$*] the picture appears centred" until_region 640x480+363+144 nonblack -gt 150000 10
    kill -TERM "$pid"
    check "[$*] ... SIGTERM ends it with 0" finished "$pid" 3
    check "[$*] ... drawn through SDL" grep -q "verified=0 " "$TMP/err.last"
    kill "$xp"
    export DISPLAY=$saved
}
settings "$ini" 000300
other_server -screen 0 1366x768x24 -extension MIT-SHM
other_server -screen 0 1366x768x16
finish

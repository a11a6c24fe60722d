#!/usr/bin/env bash
# fullscreen.sh - full screen on a server that can change modes: the display switches to 640x480,
# the picture fills it, and the desktop's mode is back after every kind of end. Runs inside an X
# server with the dummy driver and a window manager (see run_xorg.sh).
source "$(dirname "$0")/lib.sh"
ini=$TMP/Yukiwari.ini
settings "$ini" 100300
check "the desktop starts at 1366x768" test "$("$XHELPER" mode)" = 1366x768

switched() {
    local i
    for ((i = 0; i < 100; i++)); do
        [ "$("$XHELPER" mode)" = 640x480 ] && return 0
        sleep 0.1
    done
    return 1
}
for end in key TERM INT HUP QUIT; do
    start --settings "$ini" /s
    check "[$end] full screen switches the display to 640x480" switched
    check "[$end] the picture fills it" until_region 640x480+0+0 nonblack -gt 250000 10
    check "[$end] ... up to its corners" until_region 8x8+632+472 nonblack -eq 64 2
    case $end in
    key) xdotool key a ;;
    *) kill -"$end" "$pid" ;;
    esac
    check "[$end] the saver ends" finished "$pid" 5
    check "[$end] ... with exit status 0" test "${status:-x}" = 0
    check "[$end] ... and the display is back at 1366x768" test "$("$XHELPER" mode)" = 1366x768
done

# The choice not to switch: the desktop keeps its mode, the picture covers it by the scaling choice.
YUKIWARI_DEBUG=1 start --settings "$ini" --modeswitch no --scaling fit /s
check "[no switch] the fitted picture is up" until_region 1024x768+171+0 nonblack -gt 700000 10
check "[no switch] ... between black bars" until_region 171x768+0+0 nonblack -eq 0 2
check "[no switch] ... and the display kept 1366x768" test "$("$XHELPER" mode)" = 1366x768
kill -TERM "$pid"
check "[no switch] the saver ends" finished "$pid" 5
check "[no switch] ... with no line about a refusal (it was a choice)" bash -c '! grep -q refused "$1"' _ "$TMP/err.last"

# A second saver while one runs under the window manager (which frames the first one deeply): it
# hands over to the first and ends; the first keeps the screen and the mode until it ends itself.
start --settings "$ini" /s
first=$pid
check "[second] the first saver switches the display" switched
check "[second] ... and draws" until_region 640x480+0+0 nonblack -gt 250000 10
start --settings "$ini" /s
check "[second] a second saver ends at once" finished "$pid" 5
check "[second] ... with exit status 0" test "${status:-x}" = 0
check "[second] the first one keeps running" alive "$first"
check "[second] ... full screen, in 640x480" test "$("$XHELPER" mode)" = 640x480
check "[second] ... with the focus: a key ends it" bash -c 'xdotool key a; exit 0'
check "[second] ... with exit status 0" finished "$first" 5
check "[second] the display is back at 1366x768" test "$("$XHELPER" mode)" = 1366x768
check "[second] no saver is left" test -z "$(pgrep -f "^$YUKIWARI .*/s$")"

# In the switched mode the window is 640x480: what reaches the screen is the back buffer itself.
YUKIWARI_STATS=1 YUKIWARI_VERIFY=1 start --settings "$ini" /s
sleep 3
kill -TERM "$pid"
finished "$pid" 5
line=$(grep 'yukiwari-stats: seconds' "$TMP/err.last" | tail -1)
check "the screen shows the back buffer in the switched mode" \
    bash -c '[[ "$1" =~ verified=([0-9]+)\ differed=0 ]] && [ "${BASH_REMATCH[1]}" -ge 3 ]' _ "$line"
finish

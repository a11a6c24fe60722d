#!/usr/bin/env bash
# monitors_xorg.sh - two real outputs (CRTCs) of Xorg's dummy driver side by side, as SDL counts
# displays and RandR lists monitors: one copy on each, and the primary alone. Runs in an X server
# with dummy2.conf and a window manager (see run_xorg.sh).
source "$(dirname "$0")/lib.sh"
ini=$TMP/Yukiwari.ini
command -v xrandr >/dev/null || { echo "SKIP: xrandr is not installed (Debian: x11-xserver-utils)"; exit 77; }
xrandr --addmode DUMMY1 1920x1080
xrandr --output DUMMY0 --mode 1920x1080 --pos 0x0 --primary --output DUMMY1 --mode 1920x1080 --pos 1920x0
xrandr -q >/dev/null   # SDL reads the cached output state: a full query brings the second output in
check "the server has two monitors on two outputs" test "$(xrandr --listmonitors | sed -n 's/^Monitors: //p')" = 2

picture() { until_region "$1" nonblack -gt $(( $(tr 'x+' '  ' <<<"$1" | awk '{print int($1*$2*0.8)}') )) 10; }
black() { until_region "$1" nonblack -eq 0 2; }
verified() {
    local line
    line=$(grep 'yukiwari-stats: seconds' "$TMP/err.last" | tail -1)
    [[ "$line" =~ verified=([0-9]+)\ differed=0 ]] && [ "${BASH_REMATCH[1]}" -ge 1 ] && return 0
    echo "     (${line:-no statistics})"
    return 1
}
stop() { sleep 1; kill -TERM "$pid"; finished "$pid" 5; }

settings "$ini" 001300
YUKIWARI_STATS=1 YUKIWARI_VERIFY=1 start --settings "$ini" --monitors each --scaling fit /s
check "each, fit: the left output shows a fitted copy" picture 1440x1080+240+0
check "... so does the right one" picture 1440x1080+2160+0
check "... black between them" black 480x1080+1680+0
stop
check "... the plain rendering of the views" verified

YUKIWARI_STATS=1 YUKIWARI_VERIFY=1 start --settings "$ini" --monitors primary --scaling integer /s
check "primary, integer: 2x on the primary output" picture 1280x960+320+60
check "... the other output black" black 1920x1080+1920+0
stop
check "... the plain rendering of the views" verified
finish

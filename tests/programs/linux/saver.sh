#!/usr/bin/env bash
# saver.sh - the saver window on a 1366x768 screen: centred picture, changing frames, input rules,
# signals, enlarged display, one saver at a time. Run under an X server (see CMakeLists.txt).
source "$(dirname "$0")/lib.sh"
ini=$TMP/Yukiwari.ini

# Full screen off, not enlarged: the 640x480 picture centred at (363, 144).
settings "$ini" 000300
start --settings "$ini" /s
check "the picture appears inside 640x480+363+144" until_region 640x480+363+144 nonblack -gt 150000 10
for edge in 640x4+363+144 4x480+363+144 640x4+363+620 4x480+999+144; do
    check "its edge $edge is drawn" until_region "$edge" nonblack -gt 900 2
done
check "nothing outside the centred rectangle" until_region 1366x144+0+0 nonblack -eq 0 1
check "nothing left or right of it" test "$(region 363x480+0+144 nonblack)$(region 363x480+1003+144 nonblack)" = 00
check "nothing below it" test "$(region 1366x144+0+624 nonblack)" = 0
first=$(region 640x480+363+144 hash)
changed() {
    for ((i = 0; i < 40; i++)); do
        sleep 0.2
        [ "$(region 640x480+363+144 hash)" != "$first" ] && return 0
    done
    return 1
}
check "the picture changes between two looks" changed
check "the saver maps no toolkit" bash -c "! grep -q libgtk /proc/$pid/maps"
# A second saver only raises the first one.
"$YUKIWARI" "${RUNARGS[@]}" --settings "$ini" /s
check "a second saver ends at once with 0" test $? -eq 0
check "the first one keeps running" alive "$pid"
xdotool key a
check "a key press ends the saver" finished "$pid" 3
check "... with exit status 0" test "${status:-x}" = 0

# The mouse: the first movement is the reference, 3 pixels away it stays, 6 pixels away it ends.
# The mouse is ignored until the tenth clock callback: the program says when that has begun.
mouse_ready() {
    local i
    for ((i = 0; i < 200; i++)); do
        grep -q mouse-ready "$TMP/err.last" && return 0
        sleep 0.05
    done
    return 1
}
xdotool mousemove 683 384
YUKIWARI_STATS=1 start --settings "$ini" /s
check "the saver takes the mouse from its tenth callback on" mouse_ready
xdotool mousemove 684 384
sleep 0.2
xdotool mousemove 686 384
sleep 0.6
check "a 3-pixel movement keeps the saver" alive "$pid"
xdotool mousemove 689 384
check "a 6-pixel movement ends it" finished "$pid" 3
check "... with exit status 0" test "${status:-x}" = 0
xdotool mousemove 683 384
start --settings "$ini" /s
until_region 640x480+363+144 nonblack -gt 150000 10 >/dev/null
xdotool click 1
check "a button press ends it" finished "$pid" 3

# Enlarged: stretched over the whole screen. SIGTERM ends it cleanly.
settings "$ini" 001300
start --settings "$ini" /s
check "enlarged display fills the screen" until_region 1366x768+0+0 nonblack -gt 1000000 10
check "... up to its corners" test "$(region 8x8+0+0 nonblack)$(region 8x8+1358+760 nonblack)" = 6464
kill -TERM "$pid"
check "SIGTERM ends the saver" finished "$pid" 3
check "... with exit status 0" test "${status:-x}" = 0
settings "$ini" 000300
start --settings "$ini" /s
until_region 640x480+363+144 nonblack -gt 150000 10 >/dev/null
kill -INT "$pid"
check "SIGINT ends the saver" finished "$pid" 3
check "... with exit status 0" test "${status:-x}" = 0
finish

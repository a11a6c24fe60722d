#!/usr/bin/env bash
# preview.sh - drawing into windows of other programs: /p and /l previews, the hack's -window-id,
# $XSCREENSAVER_WINDOW and -root; the end of the host window; SIGTERM; bad windows.
source "$(dirname "$0")/lib.sh"
ini=$TMP/Yukiwari.ini
settings "$ini" 100300   # full screen on: a preview never changes the display anyway

# host GEOMETRY [DESTROY_MS]: a window to draw into; its id in $hex and $dec, the helper's pid in $host.
host() {
    local out=$TMP/host.$RANDOM i
    "$XHELPER" window "$@" >"$out" &
    host=$!
    pids+=("$host")
    for ((i = 0; i < 100; i++)); do
        read -r hex dec <"$out" && [ -n "${dec:-}" ] && return 0
        sleep 0.05
    done
    echo "     (no host window)"
}
covered() {   # the whole window drawn: no background left, picture everywhere
    until_region "$1" magenta -eq 0 5 && until_region "$1" nonblack -gt $(($2 * 9 / 10)) 2
}

host 320x240+100+100 --resize-after 2000 400x300 --destroy-after 4000
start --settings "$ini" /p "$dec"
check "/p draws into the window" covered 320x240+100+100 76800
check "... and only there" test "$(region 100x240+0+100 nonblack)$(region 320x100+100+0 nonblack)" = 00
check "... stretched: its corners are drawn" test "$(region 4x4+100+100 magenta)$(region 4x4+416+336 magenta)" = 00
check "... and follows the window when it grows" covered 400x300+100+100 120000
check "the preview ends cleanly with its host window" finished "$pid" 6
check "... with exit status 0" test "${status:-x}" = 0

host 200x150+700+400
start --settings "$ini" -window-id "$hex"
check "-window-id (hexadecimal) draws into the window" covered 200x150+700+400 30000
check "... a key press does not end a hack" bash -c "xdotool key a; sleep 0.5; kill -0 $pid"
check "... it has no child process" test -z "$(children "$pid")"
kill -TERM "$pid"
check "SIGTERM ends the hack" finished "$pid" 3
check "... with exit status 0" test "${status:-x}" = 0
check "... and leaves no process behind" test -z "$(pgrep -f "window-id $hex")"
kill "$host"

host 240x180+500+100
XSCREENSAVER_WINDOW=$hex start --settings "$ini" -root
check "-root draws into \$XSCREENSAVER_WINDOW" covered 240x180+500+100 43200
kill -TERM "$pid"
check "... and ends on SIGTERM" finished "$pid" 3
check "... with exit status 0" test "${status:-x}" = 0
kill "$host"

host 160x120+40+600
start --settings "$ini" /l "$dec"
check "/l draws into the window as well" covered 160x120+40+600 19200
kill "$host"
check "... and ends with its host window" finished "$pid" 6

for sig in INT HUP; do
    host 200x150+700+400
    start --settings "$ini" --window-id "$hex"
    check "[$sig] --window-id draws into the window" covered 200x150+700+400 30000
    kill -"$sig" "$pid"
    check "[$sig] ... and ends on SIG$sig with 0" finished "$pid" 3
    check "[$sig] ... exit status 0" test "${status:-x}" = 0
    kill "$host"
done

start --settings "$ini" /p 12345
check "/p with no such window fails" finished "$pid" 5
check "... with exit status 255 (-1)" test "${status:-x}" = 255
start --settings "$ini" --window-id 0xnothing
finished "$pid" 5
check "a malformed window id is refused with status 1" test "${status:-x}" = 1
check "... and a one-line reason" grep -q "bad window id" "$TMP/err.last"

# The real root window (1366x768, not small) follows the settings and the options that override them.
settings "$ini" 100300
start --settings "$ini" --no-fullscreen -root
check "-root draws centred with --no-fullscreen" until_region 640x480+363+144 nonblack -gt 150000 10
check "... and nothing beside the picture" test "$(region 300x400+0+200 nonblack)" = 0
kill -TERM "$pid"
finished "$pid" 3
settings "$ini" 000300
start --settings "$ini" --fullscreen -root
check "-root --fullscreen shows the 640x480 screen over the whole window" until_region 1366x768+0+0 nonblack -gt 1000000 10
check "... up to its corners" test "$(region 8x8+0+0 nonblack)$(region 8x8+1358+760 nonblack)" = 6464
kill -TERM "$pid"
check "... and ends on SIGTERM with 0" finished "$pid" 3
finish

#!/usr/bin/env bash
# check_debuglines.sh - a saver built without its pictures runs the show and reports every missing
# picture on the debugger output channel, one line each, in the system's form.
. "$(dirname "$0")/common.sh"
wine_env
printf '00030\0' >Yukiwari.ini
WINEDEBUG=-all,+debugstr wine yukiwari_nopics.scr /s 2>debug.log &
pid=$!
find_window '^Screen Saver$' 15 >/dev/null || fail "no saver window"
sleep 3
xdotool key Escape
wait_exit $pid 10 || { fail "the saver did not end"; stop $pid; }
lines=$(grep -a -c 'OutputDebugStringA "WGLloadRes : Resource not found\\n"' debug.log)
((lines >= 1)) && ok "missing pictures reported ($lines lines \"WGLloadRes : Resource not found\\n\")" || fail "no report of a missing picture"
other=$(grep -a 'debugstr:OutputDebugStringA' debug.log | grep -a -v -c 'WGLloadRes : Resource not found\\n')
((other == 0)) && ok "no other debug lines" || { fail "$other other debug lines"; grep -a debugstr debug.log | grep -a -v 'WGLloadRes' | head; }
finish

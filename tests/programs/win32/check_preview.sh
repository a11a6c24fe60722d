#!/usr/bin/env bash
# check_preview.sh - the preview draws the show stretched into a parent window of the same process
# (the test-only YUKIWARI_PREVIEW_PARENT), keeps running on input, and ends with its parent.
. "$(dirname "$0")/common.sh"
wine_env
printf '10030\0' >Yukiwari.ini   # full screen on: a preview still changes no display mode
xdotool mousemove 10 10
YUKIWARI_PREVIEW_PARENT=320x240,9000 wine yukiwari.scr /p 0 2>/dev/null &
pid=$!
p=$(find_window '^Yukiwari preview host$' 15) || { fail "no preview parent"; stop $pid; finish; }
sleep 2.5
read -r x y < <(xdotool getwindowgeometry "$p" | sed -n 's/.*Position: \([0-9]*\),\([0-9]*\).*/\1 \2/p')
read -r w h < <(xdotool getwindowgeometry "$p" | sed -n 's/.*Geometry: \([0-9]*\)x\([0-9]*\).*/\1 \2/p')
# The client area sits at the bottom of the frame, centred across it.
cx=$((x + (w - 320) / 2)); cy=$((y + h - 240 - (w - 320) / 2))
xdotool mousemove 300 300 key a click 1
sleep 0.5
running $pid && ok "input does not end a preview" || fail "the preview ended on input"
if pictures_built_in "the preview's picture"; then
  n=$(animates "$SHOTS/preview" "320x240+$cx+$cy") && ok "the preview animates ($n pixels changed)" || fail "the preview did not change ($n)"
  c=$(colours "$SHOTS/preview-0.png")
  ((c > 16)) && ok "the preview shows the picture ($c colours)" || fail "the preview shows $c colours"
else
  sleep 1
fi
if wait_exit $pid 10; then
  [[ $EXITED == 1 ]] && ok "the preview ends with its parent, status 1" || fail "the preview ended with $EXITED"
else
  fail "the preview did not end with its parent"; stop $pid
fi

# The show runs inside the preview: without pictures it reports them on the debugger output.
WINEDEBUG=-all,+debugstr YUKIWARI_PREVIEW_PARENT=160x120,2500 wine yukiwari_nopics.scr /p 0 2>debug.log &
pid=$!
wait_exit $pid 15 || { fail "the second preview did not end"; stop $pid; }
grep -a -q 'OutputDebugStringA "WGLloadRes : Resource not found\\n"' debug.log && ok "the preview runs the show (debug lines)" || fail "no debug lines from the preview"

# A parent in another process that ends without destroying its window: the preview notices on its
# next tick and ends too (it would otherwise run on for ever).
wine preview_host.exe >host.out 2>/dev/null &
host=$!
for ((i = 0; i < 100; i++)); do [[ -s host.out ]] && break; sleep 0.1; done
handle=$(tr -d '\r\n' <host.out)
if [[ "$handle" =~ ^[0-9]+$ ]]; then
  wine yukiwari_nopics.scr /p "$handle" 2>/dev/null &
  pid=$!
  sleep 2
  running $pid && ok "the preview runs in the other process's window" || fail "the preview of window $handle ended early"
  kill -9 $host; wait $host 2>/dev/null
  if wait_exit $pid 5; then ok "the preview ends within 5 s of its host being killed (status $EXITED)"; else fail "the preview runs on after its host was killed"; stop $pid; fi
else
  fail "the preview host printed no window handle ('$handle')"; stop $host
fi
finish

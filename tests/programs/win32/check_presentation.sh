#!/usr/bin/env bash
# check_presentation.sh - windowed display: the 640x480 picture centred on a 1024x768 desktop, and
# with enlarged display stretched over the whole desktop.
. "$(dirname "$0")/common.sh"
wine_env

run_with() {   # run_with SETTINGS SHOT
  printf "$1" >Yukiwari.ini
  wine yukiwari.scr /s 2>/dev/null &
  pid=$!
  find_window '^Screen Saver$' 15 >/dev/null || { fail "no saver window"; stop $pid; return 1; }
  sleep 3
  shot "$2"
  xdotool key Escape
  wait_exit $pid 10 || { fail "the saver did not end"; stop $pid; }
}
# Pixels that are not black inside a region of a screenshot.
lit() { convert "$1" -crop "$2" +repage -fill white +opaque black -fill black -opaque black -format "%[fx:int(mean*w*h+0.5)]" info:; }

pictures_built_in "the picture's place" || finish
if run_with '00030\0' "$SHOTS/windowed.png"; then
  inside=$(lit "$SHOTS/windowed.png" 640x480+192+144)
  left=$(lit "$SHOTS/windowed.png" 192x768+0+0)
  top=$(lit "$SHOTS/windowed.png" 1024x144+0+0)
  ((inside > 1000)) && ok "windowed: the picture fills the centred 640x480 area ($inside lit pixels)" || fail "windowed: centred area has $inside lit pixels"
  ((left == 0 && top == 0)) && ok "windowed: black around the picture" || fail "windowed: $left lit pixels left, $top above"
fi
if run_with '00130\0' "$SHOTS/enlarged.png"; then
  corner=$(lit "$SHOTS/enlarged.png" 192x144+832+624)
  ((corner > 100)) && ok "enlarged: the picture reaches the desktop's far corner ($corner lit pixels)" || fail "enlarged: far corner has $corner lit pixels"
fi
finish

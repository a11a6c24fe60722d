#!/usr/bin/env bash
# check_saver.sh - /s shows the built-in show over the whole screen and animates; a key, a button and
# a mouse travel of more than 4 pixels end it, a travel of 3 pixels does not; drawn frames reach the
# screen.
. "$(dirname "$0")/common.sh"
wine_env
rm -f Yukiwari.ini   # defaults: full screen (plain Xvfb offers no 640x480, so the picture sits at 0,0)

start_saver() {
  xdotool mousemove 700 600
  wine yukiwari.scr /s 2>/dev/null &
  pid=$!
  win=$(find_window '^Screen Saver$' 15) || { fail "no saver window"; stop $pid; return 1; }
  sleep 1   # the mouse is ignored for the first ten frames
}
expect_end() {   # expect_end WHAT
  if wait_exit $pid 10; then
    [[ $EXITED == 1 ]] && ok "$1 ends the saver" || fail "$1 ended the saver with status $EXITED"
  else
    fail "$1 did not end the saver"; stop $pid
  fi
}

if start_saver; then
  geometry=$(xdotool getwindowgeometry "$win" | tr -s ' \n' ' ')
  [[ "$geometry" == *"Position: 0,0"*"Geometry: 1024x768"* ]] && ok "the saver window covers the screen" || fail "saver window: $geometry"
  sleep 0.5
  if pictures_built_in "the picture"; then
    n=$(animates "$SHOTS/saver" 640x480+0+0) && ok "the show animates ($n pixels changed)" || fail "the picture did not change ($n)"
    c=$(colours "$SHOTS/saver-0.png")
    ((c > 16)) && ok "the show draws a picture ($c colours)" || fail "the screen shows $c colours"
    # Drawn frames reach the screen: the show changes on nearly every frame (the native program puts
    # about 58 a second there), and Wine puts a window's drawing on the screen only every 50 ms unless
    # the drawing thread looks at its messages.
    if [[ -n ${SCREEN_UPDATES:-} ]]; then
      u=$("$SCREEN_UPDATES" 4)
      ((${u%.*} >= 30)) && ok "the screen is updated $u times a second" || fail "the screen is updated only $u times a second"
    fi
  fi

  xdotool mousemove 703 600; sleep 0.6
  running $pid && ok "a 3-pixel movement keeps the saver" || fail "a 3-pixel movement ended the saver"
  xdotool mousemove 700 600; sleep 0.4
  running $pid && ok "moving back keeps the saver" || fail "moving back ended the saver"
  xdotool mousemove 706 600
  expect_end "a 6-pixel movement"
fi

if start_saver; then
  xdotool key a
  expect_end "a key press"
fi
if start_saver; then
  xdotool click 3
  expect_end "a button press"
fi
finish

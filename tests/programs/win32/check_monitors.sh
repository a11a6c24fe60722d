#!/usr/bin/env bash
# check_monitors.sh - two monitors side by side (two RandR monitors on one 2048x768 screen, which
# Wine lists through Xinerama): every monitor choice over the saver's one window.
. "$(dirname "$0")/common.sh"
wine_env
need_tools xrandr
pictures_built_in "the pictures on each monitor" || finish
xrandr --setmonitor '*L' 1024/271x768/203+0+0 screen >/dev/null
xrandr --setmonitor R 1024/271x768/203+1024+0 none >/dev/null
wine reg add 'HKCU\Software\Wine\X11 Driver' /v UseXRandR /d N /f >/dev/null 2>&1
wineserver -k; wineserver -w   # the session's display devices were read before the value was there
trap 'wine reg delete "HKCU\Software\Wine\X11 Driver" /v UseXRandR /f >/dev/null 2>&1' EXIT

# Pixels that are not black inside a region of a screenshot.
lit() { convert "$1" -crop "$2" +repage -fill white +opaque black -fill black -opaque black -format "%[fx:int(mean*w*h+0.5)]" info:; }
run_with() {   # run_with SETTINGS SHOT REGION: the shot is taken once the region shows the picture
  printf "$1" >Yukiwari.ini
  wine yukiwari.scr /s 2>/dev/null &
  pid=$!
  find_window '^Screen Saver$' 15 >/dev/null || { fail "no saver window"; stop $pid; return 1; }
  # The show fades in from black, and may start on a black stretch of a scene.
  for ((k = 0; k < 40; k++)); do
    sleep 0.5
    shot "$2"
    (($(lit "$2" "$3") > 100000)) && break
  done
  # A shot may fall between the two copies of one tick: take more until one shows a single tick.
  if [[ -n ${same:-} ]]; then
    for ((k = 0; k < 10; k++)); do same_halves "$2" && break; shot "$2"; done
  fi
  xdotool key Escape
  wait_exit $pid 10 || { fail "the saver did not end"; stop $pid; }
}
# Both copies come from one back buffer in one tick: the two halves are the same picture.
same_halves() {
  convert "$1" -crop 1024x768+0+0 +repage "$1-l.png"
  convert "$1" -crop 1024x768+1024+0 +repage "$1-r.png"
  [[ $(differing "$1-l.png" "$1-r.png") == 0 ]]
}

if same=1 run_with '10030\0modeswitch=no\nscaling=integer\nmonitors=each\n' "$SHOTS/monitors-each.png" 640x480+192+144; then
  l=$(lit "$SHOTS/monitors-each.png" 640x480+192+144) r=$(lit "$SHOTS/monitors-each.png" 640x480+1216+144)
  between=$(lit "$SHOTS/monitors-each.png" 384x768+832+0)
  ((l > 100000 && r > 100000)) && ok "each, integer: a 1:1 copy centred on both monitors ($l, $r lit)" || fail "each: $l and $r lit pixels in the two centres"
  ((between == 0)) && ok "... black between them" || fail "... $between lit pixels between them"
  same_halves "$SHOTS/monitors-each.png" && ok "... the same picture on both" || fail "... the two monitors differ"
fi
if run_with '10030\0modeswitch=no\nscaling=fit\nmonitors=primary\n' "$SHOTS/monitors-primary.png" 1024x768+0+0; then
  l=$(lit "$SHOTS/monitors-primary.png" 1024x768+0+0) r=$(lit "$SHOTS/monitors-primary.png" 1024x768+1024+0)
  ((l > 500000 && r == 0)) && ok "primary, fit: the left monitor filled, the right one black" || fail "primary: $l lit left, $r right"
fi
if run_with '10030\0modeswitch=no\nscaling=fit\n' "$SHOTS/monitors-span.png" 1024x768+512+0; then
  mid=$(lit "$SHOTS/monitors-span.png" 1024x768+512+0) sides=$(( $(lit "$SHOTS/monitors-span.png" 512x768+0+0) + $(lit "$SHOTS/monitors-span.png" 512x768+1536+0) ))
  ((mid > 500000 && sides == 0)) && ok "span, fit: one 4:3 picture over the middle of both" || fail "span: $mid lit in the middle, $sides at the sides"
fi
# Full screen off: a centred copy on each monitor.
if run_with '00030\0monitors=each\n' "$SHOTS/monitors-windowed-each.png" 640x480+192+144; then
  l=$(lit "$SHOTS/monitors-windowed-each.png" 640x480+192+144) r=$(lit "$SHOTS/monitors-windowed-each.png" 640x480+1216+144)
  ((l > 100000 && r > 100000)) && ok "windowed, each: a centred copy on both monitors" || fail "windowed each: $l and $r lit"
fi
finish

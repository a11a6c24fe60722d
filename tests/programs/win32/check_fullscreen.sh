#!/usr/bin/env bash
# check_fullscreen.sh - inside a Wine virtual desktop (which offers the modes plain Xvfb lacks) the
# full-screen saver switches the display to 640x480 and restores 1024x768 when it ends; on plain Xvfb,
# which refuses 640x480, it shows the picture centred (or stretched, with enlarged display) and says so.
. "$(dirname "$0")/common.sh"
wine_env
rm -f Yukiwari.ini   # defaults: full screen
# Every program of the prefix runs in the desktop "yk" for the time of this check.
wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d yk /f >/dev/null 2>&1
wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v yk /d 1024x768 /f >/dev/null 2>&1
trap 'wine reg delete "HKCU\Software\Wine\Explorer" /v Desktop /f >/dev/null 2>&1' EXIT

# A minimised window of another program keeps the desktop open after the saver has gone. It keeps
# the keyboard focus too, so a button press ends the saver here.
wine start /min notepad >/dev/null 2>&1
find_window 'Notepad' 20 >/dev/null && find_window 'yk - Wine desktop' 10 >/dev/null || { fail "no virtual desktop"; finish; }
size() { xdotool search --onlyvisible --name 'yk - Wine desktop' getwindowgeometry %1 2>/dev/null | sed -n 's/.*Geometry: //p'; }
# The desktop window may still be settling its geometry right after it appears (seconds on a busy
# machine).
for _ in $(seq 200); do [[ $(size) == 1024x768 ]] && break; sleep 0.1; done
[[ $(size) == 1024x768 ]] && ok "the desktop starts at 1024x768" || fail "the desktop starts at $(size)"
shot "$SHOTS/fullscreen-desktop.png" 640x480+0+0
background=$(pixel "$SHOTS/fullscreen-desktop.png" 320 200)

wine yukiwari.scr /s 2>/dev/null &
pid=$!
mode=
for ((i = 0; i < 100; i++)); do mode=$(size); [[ $mode == 640x480 ]] && break; sleep 0.1; done
[[ $mode == 640x480 ]] && ok "full screen switches the display to 640x480" || fail "the display stayed at $mode"
sleep 2
shot "$SHOTS/fullscreen.png" 640x480+0+0
if pictures_built_in "the full-screen picture"; then
  c=$(colours "$SHOTS/fullscreen.png")
  d=$(count_colour "$SHOTS/fullscreen.png" "$background")
  ((c > 16 && d < 3072)) && ok "the show covers the 640x480 screen ($c colours)" || fail "the 640x480 screen shows $c colours, $d pixels of the desktop"
fi
xdotool click 1
if wait_exit $pid 10; then
  [[ $EXITED == 1 ]] && ok "the saver ends with 1" || fail "the saver ended with $EXITED"
else
  fail "the saver did not end"; stop $pid
fi
for ((i = 0; i < 50; i++)); do mode=$(size); [[ $mode == 1024x768 ]] && break; sleep 0.1; done
[[ $mode == 1024x768 ]] && ok "the display mode is restored to 1024x768" || fail "the display is left at $mode"

# Without the virtual desktop the switch is refused (DISP_CHANGE_BADMODE).
wine reg delete 'HKCU\Software\Wine\Explorer' /v Desktop /f >/dev/null 2>&1
wineserver -k; wineserver -w
refused() {   # refused SETTINGS SHOT: runs the saver, photographs the screen, closes it
  printf "$1" >Yukiwari.ini
  WINEDEBUG=-all,+debugstr wine yukiwari.scr /s 2>refused.log &
  local pid=$!
  sleep 3
  shot "$2"
  xdotool click 1
  wait_exit $pid 10 || { fail "the saver did not end"; stop $pid; }
  if [[ "${3:-}" == chosen ]]; then
    grep -a -q 'Display mode change refused' refused.log && fail "'$1': a switch was asked for" || ok "'$1': no switch asked for"
  else
    grep -a -q 'WGLinitDisplay : Display mode change refused, picture shown as windowed' refused.log &&
      ok "'$1': the refusal is reported" || fail "'$1': no refusal line"
  fi
}
refused '10030\0' "$SHOTS/fullscreen-refused.png"
refused '10130\0' "$SHOTS/fullscreen-refused-enlarged.png"
if pictures_built_in "the refused switch's picture"; then
  c=$(convert "$SHOTS/fullscreen-refused.png" -crop 640x480+192+144 +repage -format %k info:)
  l=$(convert "$SHOTS/fullscreen-refused.png" -crop 192x768+0+0 +repage -format %k info:)
  t=$(convert "$SHOTS/fullscreen-refused.png" -crop 1024x144+0+0 +repage -format %k info:)
  ((c > 16 && l == 1 && t == 1)) && ok "refused: the picture is centred ($c colours in the middle, black around)" ||
    fail "refused: $c colours in the middle, $l left, $t above"
  l=$(convert "$SHOTS/fullscreen-refused-enlarged.png" -crop 192x768+0+0 +repage -format %k info:)
  ((l > 16)) && ok "refused with enlarged display: the picture covers the screen" || fail "refused, enlarged: the left band has $l colours"
fi

# The presentation choices: full screen without a mode switch scales the picture over the screen by
# the scaling choice (smooth: the system's halftone stretch); the enlarged display too.
refused '10030\0modeswitch=no\nscaling=fit\nfilter=smooth\n' "$SHOTS/fullscreen-noswitch-fit.png" chosen
refused '10030\0modeswitch=no\nscaling=centre\n' "$SHOTS/fullscreen-noswitch-centre.png" chosen
refused '00130\0scaling=integer\nfilter=smooth\n' "$SHOTS/enlarged-integer.png" chosen
if pictures_built_in "the scaled pictures"; then
  l=$(convert "$SHOTS/fullscreen-noswitch-fit.png" -crop 192x768+0+0 +repage -format %k info:)
  ((l > 16)) && ok "no switch, fit: the picture covers the 4:3 screen" || fail "no switch, fit: the left band has $l colours"
  for f in fullscreen-noswitch-centre enlarged-integer; do
    c=$(convert "$SHOTS/$f.png" -crop 640x480+192+144 +repage -format %k info:)
    l=$(convert "$SHOTS/$f.png" -crop 192x768+0+0 +repage -format %k info:)
    ((c > 16 && l == 1)) && ok "$f: 1:1 in the middle, black around" || fail "$f: $c colours in the middle, $l in the left band"
  done
fi
finish

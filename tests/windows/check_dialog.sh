#!/usr/bin/env bash
# check_dialog.sh - /c shows dialog 2003 with its Japanese texts; OK writes the settings file beside
# the program exactly, Cancel and the close box write nothing.
. "$(dirname "$0")/common.sh"
wine_env
export LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8 LOCPATH="$W/locale"

dialog() {   # dialog SETTINGS-BYTES KEYS... : opens the dialog on that file, types the keys
  local start=$1; shift
  if [[ -n "$start" ]]; then printf "$start" >Yukiwari.ini; else rm -f Yukiwari.ini; fi
  wine yukiwari.scr /c 2>/dev/null &
  pid=$!
  d=$(find_window '^Yukiwari$' 15) || { fail "no dialog"; stop $pid; return 1; }
  xdotool windowfocus --sync "$d"
  [[ -n "${PROBE:-}" ]] && { wine dialog_probe.exe 5 2>/dev/null; probe=$?; }
  [[ -n "${PHOTO:-}" ]] && { sleep 0.3; import -window "$d" "$PHOTO"; }
  xdotool key --delay 80 "$@"
  wait_exit $pid 10 || { fail "the dialog did not close"; stop $pid; return 1; }
  [[ $EXITED == 0 ]] || fail "the dialog run ended with $EXITED"
}
bytes_are() { [[ "$(hexbytes Yukiwari.ini)" == "$1" ]]; }

# Full screen off at the start: ticking the first box and pressing OK stores it on, enlarged off.
PROBE=1 PHOTO="$SHOTS/dialog.png" dialog '00030\0' Tab Tab space Return
[[ $probe == 0 ]] && ok "the dialog's caption, texts and controls match dialog 2003" || fail "dialog probe found differences"
bytes_are "31 30 30 33 30 00" && ok "OK writes 31 30 30 33 30 00" || fail "OK wrote $(hexbytes Yukiwari.ini)"
c=$(colours "$SHOTS/dialog.png")
((c > 2)) && ok "dialog photographed ($SHOTS/dialog.png)" || fail "the dialog shows $c colours"

dialog '00030\0' Tab Tab space Tab space Return
bytes_are "31 30 31 33 30 00" && ok "both boxes ticked: 31 30 31 33 30 00" || fail "both boxes: $(hexbytes Yukiwari.ini)"

# The second flag and the number are not in dialog 2003: OK stores '0' and 30 in their place.
dialog '110500\0' Return
bytes_are "31 30 30 33 30 00" && ok "OK over '1' and 500 stores '0' and 30" || fail "over 110500: $(hexbytes Yukiwari.ini)"

dialog '' Return
bytes_are "31 30 30 33 30 00" && ok "no file: the defaults are shown and stored" || fail "no file: $(hexbytes Yukiwari.ini)"

printf '01150\0' >before.ini
dialog '01150\0' Tab Tab space Tab space Escape
cmp -s before.ini Yukiwari.ini && ok "Cancel after changes writes nothing" || fail "Cancel changed the file to $(hexbytes Yukiwari.ini)"
dialog '01150\0' Tab Tab space alt+F4
cmp -s before.ini Yukiwari.ini && ok "the close box writes nothing" || fail "the close box changed the file to $(hexbytes Yukiwari.ini)"
dialog '01150\0' Tab space
cmp -s before.ini Yukiwari.ini && ok "the Cancel button writes nothing" || fail "Cancel button changed the file to $(hexbytes Yukiwari.ini)"
ls Yukiwari.ini.tmp >/dev/null 2>&1 && fail "a temporary file was left" || ok "no temporary file is left"
finish

#!/usr/bin/env bash
# check_dialog.sh - /c shows dialog 2003 with its Japanese texts in a Japanese locale and English
# texts otherwise, in the system's dialog font, every text fitting; OK writes the settings file beside
# the program exactly (or in %APPDATA% when there is none), Cancel and the close box write nothing.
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
  [[ -n "${PROBE:-}" ]] && { wine dialog_probe.exe 5 "$PROBE" 2>/dev/null >probe.out; probe=$?; cat probe.out; }
  [[ -n "${PHOTO:-}" ]] && { sleep 0.3; import -window "$d" "$PHOTO"; }
  xdotool key --delay 80 "$@"
  wait_exit $pid 10 || { fail "the dialog did not close"; stop $pid; return 1; }
  [[ $EXITED == 0 ]] || fail "the dialog run ended with $EXITED"
}
bytes_are() { [[ "$(hexbytes Yukiwari.ini)" == "$1" ]]; }

# Full screen off at the start: ticking the first box (which has the focus) and pressing OK stores it
# on, enlarged off.
PROBE=ja PHOTO="$SHOTS/dialog-ja.png" dialog '00030\0' space Return
[[ $probe == 0 ]] && ok "the Japanese dialog: texts, font, every text fits" || fail "dialog probe found differences"
bytes_are "31 30 30 33 30 00" && ok "OK writes 31 30 30 33 30 00" || fail "OK wrote $(hexbytes Yukiwari.ini)"
c=$(colours "$SHOTS/dialog-ja.png")
((c > 2)) && ok "dialog photographed ($SHOTS/dialog-ja.png)" || fail "the dialog shows $c colours"

dialog '00030\0' space Tab space Return
bytes_are "31 30 31 33 30 00" && ok "both boxes ticked: 31 30 31 33 30 00" || fail "both boxes: $(hexbytes Yukiwari.ini)"

# The second flag and the number are not in dialog 2003: OK stores '0' and 30 in their place.
dialog '110500\0' Return
bytes_are "31 30 30 33 30 00" && ok "OK over '1' and 500 stores '0' and 30" || fail "over 110500: $(hexbytes Yukiwari.ini)"

# No file beside the program: the defaults are shown, and OK stores them in %APPDATA%\yukiwari.
user=$(user_settings_dir); rm -rf "$user"
dialog '' Return
[[ -f "$user/Yukiwari.ini" && "$(hexbytes "$user/Yukiwari.ini")" == "31 30 30 33 30 00" && ! -e Yukiwari.ini ]] &&
  ok "no file: the defaults are shown and stored in APPDATA" || fail "no file: $(hexbytes "$user/Yukiwari.ini" 2>&1)"
rm -rf "$user"

printf '01150\0' >before.ini
dialog '01150\0' space Tab space Escape
cmp -s before.ini Yukiwari.ini && ok "Cancel after changes writes nothing" || fail "Cancel changed the file to $(hexbytes Yukiwari.ini)"
dialog '01150\0' space alt+F4
cmp -s before.ini Yukiwari.ini && ok "the close box writes nothing" || fail "the close box changed the file to $(hexbytes Yukiwari.ini)"
dialog '01150\0' shift+Tab space
cmp -s before.ini Yukiwari.ini && ok "the Cancel button writes nothing" || fail "Cancel button changed the file to $(hexbytes Yukiwari.ini)"
ls Yukiwari.ini.tmp >/dev/null 2>&1 && fail "a temporary file was left" || ok "no temporary file is left"

# The presentation choices after the zero byte: shown as read, and kept, with lines this program
# does not know, by an OK that changes nothing; a changed list rewrites only its own line.
tail='scaling=fit\nfilter=smooth\nmonitors=each\nmodeswitch=no\nfuture=1\n'
printf "10030\0$tail" >before.ini
PROBE=ja dialog "10030\0$tail" Return
grep -q '^choices 1 1 1 0' probe.out && ok "the lists show the file's choices" || fail "the lists show '$(grep '^choices' probe.out)'"
cmp -s before.ini Yukiwari.ini && ok "OK keeps every choice and the unknown line" || fail "OK changed the file to $(hexbytes Yukiwari.ini)"
dialog "10030\0$tail" Tab Tab Down Tab Down Return
printf "10030\0scaling=fill\nfilter=sharp-smooth\nmonitors=each\nmodeswitch=no\nfuture=1\n" >after.ini
cmp -s after.ini Yukiwari.ini && ok "changed lists rewrite their own lines" || fail "after changing two lists: $(hexbytes Yukiwari.ini)"
rm -f before.ini after.ini

# Outside a Japanese user interface the dialog is English.
LANG=en_US.UTF-8 LC_ALL=C.UTF-8 PROBE=en PHOTO="$SHOTS/dialog-en.png" dialog '01150\0' Escape
[[ $probe == 0 ]] && ok "the English dialog: texts, font, every text fits" || fail "English dialog probe found differences"
finish

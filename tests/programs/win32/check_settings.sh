#!/usr/bin/env bash
# check_settings.sh - where the settings live and how they are read on Windows: %APPDATA%\yukiwari
# when the program's folder cannot be written (System32), the portable copy beside the program when
# it can, folder names outside the code page, a message box naming path and reason when a write fails,
# and a damaged file shown by the dialog as the saver runs it.
. "$(dirname "$0")/common.sh"
wine_env
command -v chattr >/dev/null || skip "chattr is not installed (the unwritable folder is made immutable)"
user=$(user_settings_dir)
locked=()
lock() { chattr +i "$@" && locked+=("$@"); }
unlock_all() { local f; for f in "${locked[@]}"; do chattr -i "$f" 2>/dev/null; done; locked=(); }
trap unlock_all EXIT
bytes_of() { [[ -f "$1" ]] && hexbytes "$1" || echo "(none)"; }
rm -rf "$user"

# 1. A folder the user cannot write (immutable even for root), holding an administrator's settings.
mkdir -p sys
cp yukiwari.scr sys/
printf '01130\0' >sys/Yukiwari.ini
lock sys/Yukiwari.ini sys
touch sys/probe 2>/dev/null && { rm -f sys/probe; skip "an immutable folder is still writable here"; }
cd sys || exit 1
dialog_keys yukiwari.scr space Return   # the defaults (full screen on) are shown; untick it, OK
[[ $(bytes_of "$user/Yukiwari.ini") == "30 30 30 33 30 00" ]] && ok "OK writes %APPDATA%\\yukiwari\\Yukiwari.ini" ||
  fail "APPDATA file: $(bytes_of "$user/Yukiwari.ini")"
[[ $(hexbytes Yukiwari.ini) == "30 31 31 33 30 00" ]] && ok "the administrator's file is left alone" || fail "the locked file changed"
dialog_keys yukiwari.scr Return         # reopened: the box stays unticked
[[ $(bytes_of "$user/Yukiwari.ini") == "30 30 30 33 30 00" ]] && ok "the dialog reopens with the saved choice" ||
  fail "after reopening: $(bytes_of "$user/Yukiwari.ini")"
# The saver reads the same file: full screen off asks for no mode switch.
WINEDEBUG=-all,+debugstr wine yukiwari.scr /s 2>saver.log &
pid=$!
sleep 3; xdotool click 1; wait_exit $pid 10 || { stop $pid; fail "the saver did not end"; }
grep -a -q 'Display mode change refused' saver.log && fail "the saver ignored the APPDATA file (asked for a mode switch)" ||
  ok "the saver runs by the APPDATA file (no mode switch asked)"
cd .. || exit 1

# 2. A write that fails: %APPDATA%\yukiwari locked too. The box names the path and the reason, the
# dialog stays open, Cancel then leaves everything as it was.
lock "$user/Yukiwari.ini" "$user"
WINEDEBUG=-all,+debugstr wine sys/yukiwari.scr /c 2>dialog.log &
pid=$!
d=$(find_window '^Yukiwari$' 15) || fail "no dialog"
xdotool windowfocus --sync "$d"; xdotool key space Return
for ((i = 0; i < 50; i++)); do (( $(xdotool search --onlyvisible --name '^Yukiwari$' 2>/dev/null | wc -l) >= 2 )) && break; sleep 0.1; done
box=$(xdotool search --onlyvisible --name '^Yukiwari$' 2>/dev/null | grep -v "^$d$" | head -1)
if [[ -n "$box" ]]; then
  ok "a message box comes up"
  sleep 0.3; import -window "$box" "$SHOTS/settings-write-failed.png"
  xdotool windowfocus --sync "$box" key Return
  sleep 0.5
  running $pid && ok "the dialog stays open after the box" || fail "the dialog closed with the failed write"
  xdotool windowfocus --sync "$d" key Escape
  wait_exit $pid 10 || { stop $pid; fail "the dialog did not close on Cancel"; }
else
  fail "no message box"; stop $pid
fi
line=$(grep -a -o 'configDialog : Cannot write[^"]*' dialog.log | head -1)
[[ "$line" == *'yukiwari\\Yukiwari.ini'* && "$line" =~ \':\ .+ ]] && ok "the reason is given: $line" || fail "debug line '$line'"
unlock_all
[[ $(bytes_of "$user/Yukiwari.ini") == "30 30 30 33 30 00" ]] && ok "the file stays as it was" || fail "the file became $(bytes_of "$user/Yukiwari.ini")"
rm -rf sys "$user"

# 3. A folder name outside every code page, with a portable settings file in it.
wide="雪割 Ωλ"
mkdir -p "$wide"; cp yukiwari.scr "$wide"/
printf '00130\0' >"$wide/Yukiwari.ini"
(cd "$wide" && dialog_keys yukiwari.scr Return)
[[ $(hexbytes "$wide/Yukiwari.ini") == "30 30 31 33 30 00" ]] && ok "settings read and written in '$wide'" ||
  fail "in '$wide': $(hexbytes "$wide/Yukiwari.ini")"
[[ ! -e "$user/Yukiwari.ini" ]] && ok "nothing went to APPDATA" || fail "the wide folder's settings went to APPDATA"
rm -rf "$wide"

# 4. Damaged files: the dialog shows what the saver does (its OK writes that back), and the saver
# says how it read the file.
damaged() {   # damaged FILE-BYTES DIALOG-WRITES SAVER-READS
  printf "$1" >Yukiwari.ini
  dialog_keys yukiwari.scr Return
  [[ $(hexbytes Yukiwari.ini) == "$2" ]] && ok "'$1': the dialog shows what the saver runs ($2)" || fail "'$1': the dialog wrote $(hexbytes Yukiwari.ini)"
  printf "$1" >Yukiwari.ini
  WINEDEBUG=-all,+debugstr wine yukiwari.scr /s 2>saver.log &
  local pid=$!
  sleep 3
  [[ -n "${4:-}" ]] && shot "$4"
  xdotool click 1; wait_exit $pid 10 || { stop $pid; fail "the saver did not end"; }
  grep -a -q "settingsLoad : Damaged settings file .*, read as $3" saver.log && ok "'$1': the saver reads $3" ||
    fail "'$1': $(grep -a -o 'settingsLoad : [^"]*' saver.log)"
}
damaged '22230\0' "30 30 30 33 30 00" "full screen off, enlarged display off" "$SHOTS/settings-damaged.png"
damaged '21130\0' "30 30 30 33 30 00" "full screen off, enlarged display off"
damaged '1' "31 30 30 33 30 00" "full screen on, enlarged display off"
if pictures_built_in "the damaged file's picture"; then
  c=$(convert "$SHOTS/settings-damaged.png" -crop 640x480+192+144 +repage -format %k info:)
  l=$(convert "$SHOTS/settings-damaged.png" -crop 192x768+0+0 +repage -format %k info:)
  ((c > 16 && l == 1)) && ok "the saver shows the picture centred, not enlarged" || fail "centre $c colours, left band $l"
fi
finish

#!/usr/bin/env bash
# check_cmdline.sh - the screen-saver command line against the real program: exit statuses of every
# switch, either case, with '-' or '/', a second saver start, and the dialog forms.
. "$(dirname "$0")/common.sh"
wine_env
rm -f Yukiwari.ini

# Switches that end at once with -1 (255 as a process status).
for args in "/a" "/A 0" "-a 123" "/x" "q" "/p" "/P 0" "-l 99999" "/L" "/p abc" "  /-z"; do
  wine yukiwari.scr $args 2>/dev/null
  st=$?
  if [[ $st == 255 ]]; then ok "'$args' ends with -1"; else fail "'$args' ended with $st, not -1"; fi
done

# The dialog forms: none, C, C:n and C n in either case; Escape (Cancel) ends each with 0.
for args in "" "/c" "-C:123" "c" "/C:0"; do
  wine yukiwari.scr $args 2>/dev/null &
  pid=$!
  if d=$(find_window '^Yukiwari$' 15); then
    xdotool windowfocus --sync "$d" key Escape
    if wait_exit $pid 10 && [[ $EXITED == 0 ]]; then ok "'$args' shows the dialog and ends with 0"
    else fail "'$args': dialog run ended with ${EXITED:-nothing}"; stop $pid; fi
  else
    fail "'$args' shows no dialog"; stop $pid
  fi
done
[[ -e Yukiwari.ini ]] && fail "Cancel wrote a settings file" || ok "Cancel writes no settings file"

# Saver: a second start finds the first saver window, brings it forward and ends with 0.
printf '00030\0' >Yukiwari.ini   # windowed: no mode change
wine yukiwari.scr /s 2>/dev/null &
first=$!
if find_window '^Screen Saver$' 15 >/dev/null; then
  sleep 1
  wine yukiwari.scr -S 2>/dev/null &
  second=$!
  if wait_exit $second 10; then
    [[ $EXITED == 0 ]] && ok "a second saver start ends with 0" || fail "a second saver start ended with $EXITED"
  else
    fail "a second saver start did not end"; stop $second
  fi
  running $first && ok "the first saver keeps running" || fail "the first saver ended"
  xdotool key Escape
  if wait_exit $first 10; then
    [[ $EXITED == 1 ]] && ok "the saver ends with its quit code 1" || fail "the saver ended with $EXITED"
  else
    fail "the saver did not end on a key"; stop $first
  fi
else
  fail "no saver window"; stop $first
fi
finish

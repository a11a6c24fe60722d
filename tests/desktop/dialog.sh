#!/usr/bin/env bash
# dialog.sh - the configuration dialog: its Japanese texts drawn, OK writes the settings through the
# shared logic, Cancel and Escape write nothing. Run under an X server (see CMakeLists.txt).
source "$(dirname "$0")/lib.sh"
export YUKIWARI_DIALOG_REPORT=1
ini=$TMP/Yukiwari.ini

# dialog ARGS...: starts the dialog and waits for its window; its id in $win, geometry in $geom.
dialog() {
    start --settings "$ini" "$@"
    win=
    local i
    for ((i = 0; i < 100; i++)); do
        win=$(xdotool search --onlyvisible --name '^Yukiwari$' 2>/dev/null | head -1)
        [ -n "$win" ] && break
        sleep 0.1
    done
    [ -n "$win" ] || return 1
    eval "$(xdotool getwindowgeometry --shell "$win")"
    geom=${WIDTH}x${HEIGHT}+${X}+${Y}
    xdotool windowfocus --sync "$win" 2>/dev/null
    sleep 0.3
}
bytes() { od -An -tx1 "$1" | tr -s ' \n' ' ' | sed 's/^ //; s/ $//'; }

settings "$ini" 000300
check "/c opens the dialog \"Yukiwari\"" dialog /c
check "... a dialog of about 139 by 55 dialog units" test "$WIDTH" -ge 200 -a "$WIDTH" -le 420 -a "$HEIGHT" -ge 75 -a "$HEIGHT" -le 170
check "... whose labels need no missing glyph" grep -q "unknown-glyphs=0" "$TMP/err.last"
check "... and are drawn (dark text on the dialog)" until_region "$geom" dark -gt 200 2
check "... the saver's process maps the toolkit only now" grep -q libgtk "/proc/$pid/maps"
# Focus starts on OK; Tab goes to Cancel, then the first box.
xdotool key Tab Tab space Tab Tab Return
check "OK ends the dialog" finished "$pid" 5
check "... with exit status 0" test "${status:-x}" = 0
check "... and writes 31 30 30 33 30 00" test "$(bytes "$ini")" = "31 30 30 33 30 00"

settings "$ini" 010500
dialog
check "with no switch the dialog opens too" test -n "$win"
xdotool key Tab Tab Tab space Tab Return
check "OK with the second box checked ends it" finished "$pid" 5
check "... and stores '0' and 30 for the parts the dialog lacks" test "$(bytes "$ini")" = "30 30 31 33 30 00"

settings "$ini" 010500
dialog /c:0
xdotool key Tab Tab space Tab space
xdotool key shift+Tab shift+Tab space   # back over the first box to Cancel
check "Cancel ends the dialog" finished "$pid" 5
check "... with exit status 0" test "${status:-x}" = 0
check "... and writes nothing" test "$(bytes "$ini")" = "30 31 30 35 30 30 00"

rm -f "$ini"
dialog /c
xdotool key Tab Tab space Escape
check "Escape (the close box) ends the dialog" finished "$pid" 5
check "... and creates no settings file" test ! -e "$ini"
finish

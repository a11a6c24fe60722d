#!/usr/bin/env bash
# dialog.sh - the configuration dialog: its Japanese texts drawn, OK writes the settings through the
# shared logic, Cancel and Escape write nothing; a save that fails shows the path and the reason and
# keeps the dialog open; a link is written through, a file's mode kept; signals end it with status 0;
# no display gives one line and status 1. Run under an X server (see CMakeLists.txt).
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
block=$(sed -n 's/.* block=\([0-9]*x[0-9]*\).*/\1/p' "$TMP/err.last")
bw=${block%x*} bh=${block#*x}
check "... its original controls in a block of about 139 by 55 dialog units" test "${bw:-0}" -ge 200 -a "${bw:-0}" -le 420 -a "${bh:-0}" -ge 75 -a "${bh:-0}" -le 170
check "... and the display choices below them" test "$WIDTH" -ge "${bw:-9999}" -a "$HEIGHT" -gt "$((${bh:-9999} + 100))"
check "... whose labels need no missing glyph" grep -q "unknown-glyphs=0" "$TMP/err.last"
check "... and are drawn (dark text on the dialog)" until_region "$geom" dark -gt 200 2
check "... the saver's process maps the toolkit only now" grep -q libgtk "/proc/$pid/maps"
# Focus starts on OK; Tab goes to Cancel, then the first box, the second, the four lists, and OK.
box2_to_ok="Tab Tab Tab Tab Tab"
xdotool key Tab Tab space Tab $box2_to_ok Return
check "OK ends the dialog" finished "$pid" 5
check "... with exit status 0" test "${status:-x}" = 0
check "... and writes 31 30 30 33 30 00" test "$(bytes "$ini")" = "31 30 30 33 30 00"

settings "$ini" 010500
dialog
check "with no switch the dialog opens too" test -n "$win"
xdotool key Tab Tab Tab space $box2_to_ok Return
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

# The display choices: the lists show the file's lines, OK keeps every line it did not change (also
# ones it does not know), and writes a changed one in place.
tail_of() { tr '\0' '\n' < "$1" | tail -n +2; }   # the lines after the zero byte
printf '100300\0scaling=fit\nfoo=bar\nfilter=smooth\n' > "$ini"
dialog /c
check "the lists show the file's choices" grep -q 'scaling=fit filter=smooth monitors=span modeswitch=yes' "$TMP/err.last"
check "... in texts every installed font draws" grep -q 'unknown-glyphs=0' "$TMP/err.last"
xdotool key Return
check "OK without a change ends the dialog" ended_ok "$pid" 5
check "... and keeps every line after the zero byte" test "$(tail_of "$ini")" = $'scaling=fit\nfoo=bar\nfilter=smooth'
check "... after the part the dialog always writes" test "$(head -c 6 "$ini" | od -An -tx1 | tr -s ' \n' ' ')" = " 31 30 30 33 30 00 "
dialog /c
# The first list one down (fit -> fill), the last one up (yes -> no), then on to OK.
xdotool key Tab Tab Tab Tab Down Tab Tab Tab Up Tab Return
check "OK after changing two lists ends the dialog" ended_ok "$pid" 5
check "... and writes them: one in its line, one added, the rest kept" \
    test "$(tail_of "$ini")" = $'scaling=fill\nfoo=bar\nfilter=smooth\nmodeswitch=no'
check "... each line ending in a line feed" test "$(tail -c 1 "$ini" | od -An -tx1 | tr -d ' ')" = 0a
dialog /c
check "... which the dialog shows the next time" grep -q 'scaling=fill filter=smooth monitors=span modeswitch=no' "$TMP/err.last"
xdotool key Escape
finished "$pid" 5

# OK on a settings path that cannot take the file: a message box names it and the reason, the
# dialog stays open, and the user may still leave with Cancel.
# save_fails DESCRIPTION REASON: the dialog is up; presses OK and checks the box and what follows.
save_fails() {
    xdotool key Return
    local i
    for ((i = 0; i < 50; i++)); do
        grep -q 'save-failed' "$TMP/err.last" && break
        sleep 0.1
    done
    # The report line comes before the box is mapped.
    windows() { xdotool search --onlyvisible --name '^Yukiwari$' 2>/dev/null | wc -l; }
    for ((i = 0; i < 50; i++)); do [ "$(windows)" -ge 2 ] && break; sleep 0.1; done
    check "$1: OK shows a message box" test "$(windows)" -ge 2
    check "... naming the path and the reason" grep -q "save-failed path=$ini reason=$2\$" "$TMP/err.last"
    sleep 0.3
    xdotool key Return   # the box's OK
    for ((i = 0; i < 50; i++)); do [ "$(windows)" -eq 1 ] && break; sleep 0.1; done
    check "... the dialog stays open after the box" alive "$pid"
    check "... with its window" test "$(windows)" -eq 1
    xdotool windowfocus --sync "$win" 2>/dev/null
    xdotool key Escape
    check "... and Cancel then ends it with status 0" ended_ok "$pid" 5
}
rm -rf "$ini"
mkdir "$ini"
dialog
save_fails "a directory in the way" "Is a directory"
check "... which is left as it was" test -d "$ini"
# A signal while the box is up ends the dialog as well.
dialog
xdotool key Return
for ((i = 0; i < 50; i++)); do grep -q 'save-failed' "$TMP/err.last" && break; sleep 0.1; done
kill -TERM "$pid"
check "SIGTERM while the box is up ends the dialog with status 0" ended_ok "$pid" 5
rmdir "$ini"

# A folder the user may not write. Root writes anywhere: the dialog then runs as nobody.
ro=$(mktemp -d /tmp/yk-dialog-ro.XXXXXX)
chmod 755 "$ro"
asuser=()
if [ "$(id -u)" -eq 0 ]; then
    touch "$ro/auth"
    [ -n "${XAUTHORITY:-}" ] && xauth -f "$XAUTHORITY" extract - "$DISPLAY" 2>/dev/null | xauth -f "$ro/auth" merge - 2>/dev/null
    chmod 644 "$ro/auth"
    asuser=(setpriv --reuid=nobody --regid=nogroup --clear-groups env XAUTHORITY="$ro/auth" HOME="$ro")
fi
mkdir "$ro/conf"
settings "$ro/conf/Yukiwari.ini" 000300
chmod 555 "$ro/conf"
ini_before=$ini
ini=$ro/conf/Yukiwari.ini
"${asuser[@]}" "$YUKIWARI" "${RUNARGS[@]}" --settings "$ini" /c 2>"$TMP/err.last" &
pid=$!
pids+=("$pid")
win=
for ((i = 0; i < 100; i++)); do
    win=$(xdotool search --onlyvisible --name '^Yukiwari$' 2>/dev/null | head -1)
    [ -n "$win" ] && break
    sleep 0.1
done
xdotool windowfocus --sync "$win" 2>/dev/null
sleep 0.3
save_fails "a read-only folder" "Permission denied"
check "... whose file is left as it was" test "$(bytes "$ini")" = "30 30 30 33 30 30 00"
chmod 755 "$ro/conf"
rm -rf "$ro"
ini=$ini_before

# A link to the file a dotfile manager keeps, and a read-only file: written through, mode kept.
mkdir -p "$TMP/dots"
settings "$TMP/dots/Yukiwari.ini" 000300
chmod 444 "$TMP/dots/Yukiwari.ini"
rm -f "$ini"
ln -s dots/Yukiwari.ini "$ini"
dialog
xdotool key Tab Tab space Tab $box2_to_ok Return
check "OK through a link ends the dialog with status 0" ended_ok "$pid" 5
check "... the link stays a link" test -L "$ini"
check "... its target holds the choice" test "$(bytes "$TMP/dots/Yukiwari.ini")" = "31 30 30 33 30 00"
check "... and keeps its mode 0444" test "$(stat -c %a "$TMP/dots/Yukiwari.ini")" = 444
rm -f "$ini"

# Signals that end the program close the dialog as Cancel does.
for sig in TERM HUP INT; do
    settings "$ini" 000300
    dialog /c
    kill -s "$sig" "$pid"
    check "SIG$sig ends the dialog with status 0" ended_ok "$pid" 5
    check "... and writes nothing" test "$(bytes "$ini")" = "30 30 30 33 30 30 00"
done

# No display: one line, status 1, for the dialog as for the saver.
for d in "" ":9999"; do
    DISPLAY=$d "$YUKIWARI" /c --settings "$ini" 2>"$TMP/err.nodisplay"
    status=$?
    check "no display ('$d'): the dialog exits 1" test "$status" = 1
    check "... with one line naming the display" \
        bash -c "[ \$(wc -l < '$TMP/err.nodisplay') = 1 ] && grep -q '^yukiwari: cannot open the display: ' '$TMP/err.nodisplay'"
done
finish

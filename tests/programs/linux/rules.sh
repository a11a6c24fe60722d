#!/usr/bin/env bash
# rules.sh - the command line's and the display's rules: without a display every mode says so in one
# line and exits 1 (never running unseen), unknown switches and bad window ids are named in one
# line, and SIGQUIT ends a saver as SIGTERM does. Run under an X server (see CMakeLists.txt).
source "$(dirname "$0")/lib.sh"
ini=$TMP/Yukiwari.ini
settings "$ini" 000300

# run_for SECONDS ARGS...: runs the program with a time limit; status in $status, stderr in $TMP/err.
run_for() {
    local limit=$1
    shift
    timeout -s KILL "$limit" "$YUKIWARI" "${RUNARGS[@]}" --settings "$ini" "$@" 2>"$TMP/err"
    status=$?
}
one_line() { [ "$(wc -l < "$TMP/err")" = 1 ] && grep -q "$1" "$TMP/err"; }

for display in "" ":9999" "nowhere:0"; do
    # (window ids no real window has: other tests look for their own windows' ids in process lists)
    for mode in "/s" "-root" "--window-id 0x5eed" "/p 24301" "/c"; do
        what="DISPLAY='$display' $mode"
        DISPLAY=$display run_for 10 $mode
        check "$what: exits with status 1 (not killed after 10 s)" test "$status" = 1
        check "$what: ... saying so in one line" one_line '^yukiwari: cannot open the display: '
    done
done

# The switch or the id is named, whatever the display.
while IFS='|' read -r args status_wanted message; do
    run_for 10 $args
    check "'$args' exits with status $status_wanted" test "$status" = "$status_wanted"
    check "... and says \"$message\"" one_line "^yukiwari: $message"
done <<'CASES'
--frobnicate|255|unknown switch '--frobnicate'
/x|255|unknown switch '/x'
/a 123|255|/a: a password change is not offered
/p|255|/p needs a window id
/p abc|255|bad window id 'abc' for /p
/l 0xzz|255|bad window id '0xzz' for /l
/p 0x7ffffff0|255|no window 0x7ffffff0
-window-id xyz|1|bad window id 'xyz'
--window-id|1|-window-id needs a window id
CASES

# SIGQUIT (Ctrl-\ in a terminal) ends the saver cleanly, as SIGTERM does.
start --settings "$ini" /s
check "the saver draws" until_region 640x480+363+144 nonblack -gt 150000 10
kill -QUIT "$pid"
check "SIGQUIT ends it" finished "$pid" 5
check "... with exit status 0" test "${status:-x}" = 0
finish

#!/usr/bin/env bash
# lone.sh - the hack as the X server's only client, on a server that resets when its last client
# leaves (no -noreset): the program opens its X connection once and keeps it, so every run draws
# into the root window until the daemon's SIGTERM ends it with status 0. Run by run_xvfb.sh ... reset.
source "$(dirname "$0")/lib.sh"
for run in 1 2 3 4 5 6 7 8 9 10; do
    start -root
    sleep 1
    check "run $run: -root alone on the server is still running after a second" alive "$pid"
    kill -TERM "$pid"
    check "run $run: ... SIGTERM ends it with status 0" ended_ok "$pid" 5
    check "run $run: ... and it found its window" bash -c "! grep -q 'no window' '$TMP/err.last'"
done
finish

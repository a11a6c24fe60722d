#!/usr/bin/env bash
# run_xorg.sh - runs a test script inside an X server with the dummy video driver and a window
# manager; exits 77 (skipped) when either is not installed.
# Usage: run_xorg.sh SCRIPT [CONFIG]   (CONFIG: another server configuration beside this script)
set -u
here=$(cd "$(dirname "$0")" && pwd)
if ! command -v Xorg >/dev/null || ! ls /usr/lib/xorg/modules/drivers/dummy_drv.so >/dev/null 2>&1; then
    echo "SKIP: Xorg with the dummy video driver is not installed (xserver-xorg-video-dummy)"
    exit 77
fi
if ! command -v openbox >/dev/null; then
    echo "SKIP: no window manager (openbox) for the full-screen tests"
    exit 77
fi
tmp=$(mktemp -d)
n=90
while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
Xorg ":$n" -config "$here/${2:-dummy.conf}" -noreset -novtswitch -sharevts -nolisten tcp \
    -logfile "$tmp/xorg.log" >/dev/null 2>&1 &
xpid=$!
export DISPLAY=":$n"
for ((i = 0; i < 100; i++)); do
    xdpyinfo >/dev/null 2>&1 && break
    if ! kill -0 "$xpid" 2>/dev/null; then
        # Ordinary users may not start Xorg (no Xwrapper permission): not a failure of the program.
        echo "SKIP: Xorg did not start:"; tail -5 "$tmp/xorg.log"
        rm -rf "$tmp"
        exit 77
    fi
    sleep 0.1
done
openbox >/dev/null 2>&1 &
wpid=$!
sleep 0.5
bash "$1"
status=$?
kill "$wpid" 2>/dev/null
kill "$xpid" 2>/dev/null
wait "$xpid" 2>/dev/null
rm -rf "$tmp"
exit $status

#!/usr/bin/env bash
# run_xvfb.sh - runs a test script inside a fresh Xvfb (1366x768 unless a screen is given); exits 77
# (skipped) without Xvfb.
# Usage: run_xvfb.sh SCRIPT [reset | WxHxDEPTH]   (reset: a 1024x768 server that resets when its last
# client leaves)
set -u
for tool in xvfb-run Xvfb xdotool; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIP: $tool is not installed (Debian: xvfb, xauth, xdotool)"
        exit 77
    fi
done
if [ "${2:-}" = reset ]; then
    exec xvfb-run -a -s '-screen 0 1024x768x24' bash "$1"
fi
exec xvfb-run -a -s "-screen 0 ${2:-1366x768x24} -noreset" bash "$1"

#!/usr/bin/env bash
# run_xvfb.sh - runs a test script inside a fresh 1366x768 Xvfb; exits 77 (skipped) without Xvfb.
# Usage: run_xvfb.sh SCRIPT [reset]   (reset: a server that resets when its last client leaves)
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
exec xvfb-run -a -s '-screen 0 1366x768x24 -noreset' bash "$1"

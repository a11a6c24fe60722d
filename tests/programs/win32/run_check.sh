#!/usr/bin/env bash
# run_check.sh - runs one Windows check script inside its own Xvfb with this run's Wine prefix.
# Usage: run_check.sh check_NAME.sh. The check finds its programs in $APP (a fresh copy per check);
# YK_SCREEN gives another screen than 1024x768x24.
. "$(dirname "$0")/common.sh"
need_cross
need_wine
wine_env
name=$(basename "$1" .sh)
export APP="$W/$name" SHOTS="$YK_STATE/screenshots"
rm -rf "$APP"; mkdir -p "$APP" "$SHOTS"
cp "$YK_WIN"/yukiwari.scr "$YK_WIN"/yukiwari_nopics.scr "$YK_WIN"/backend_check.exe "$YK_WIN"/dialog_probe.exe "$APP"/
[[ -f "$YK_WIN"/yukiwari-setup.exe ]] && cp "$YK_WIN"/yukiwari-setup.exe "$APP"/
cp "$YK_WIN"/preview_host.exe "$APP"/
cd "$APP" || exit 1
start=$(date +%s.%N)
xvfb-run -a -n 170 -s "-screen 0 ${YK_SCREEN:-1024x768x24} -noreset" bash "$(dirname "$0")/$1"
status=$?
wineserver -k 2>/dev/null
awk -v a="$start" -v b="$(date +%s.%N)" 'BEGIN { printf "took %.1f s\n", b - a }'
exit $status

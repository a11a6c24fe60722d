#!/usr/bin/env bash
# cleanup_prefix.sh - ends this run's Wine processes and removes its temporary prefix.
. "$(dirname "$0")/common.sh"
[[ -f "$STATE_FILE" ]] || exit 0
wine_env
command -v wineserver >/dev/null && wineserver -k 2>/dev/null
case "$W" in
  */yukiwari-wine.*) rm -rf "$W" ;;
esac
rm -f "$STATE_FILE"
echo "removed $W"

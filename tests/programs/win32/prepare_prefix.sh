#!/usr/bin/env bash
# prepare_prefix.sh - makes this run's Wine prefix in a temporary directory (once per test run):
# a private HOME, an unmanaged X11 driver, the caption font, a Japanese locale and the dialog font.
. "$(dirname "$0")/common.sh"
need_wine
if [[ -f "$STATE_FILE" ]]; then   # a stale run: its prefix goes first
  . "$STATE_FILE"; [[ -n "${W:-}" && -d "$W" ]] && rm -rf "$W"; rm -f "$STATE_FILE"
fi
W=$(mktemp -d "${TMPDIR:-/tmp}/yukiwari-wine.XXXXXX")
echo "W=$W" >"$STATE_FILE"
wine_env
mkdir -p "$HOME" "$W/locale"
# Everything here runs without a display: the wineserver must have ended before any GUI run starts.
unset DISPLAY
wineboot -i >"$W/wineboot.log" 2>&1 || { cat "$W/wineboot.log"; exit 1; }
# Without a window manager, managed windows stall for seconds when they close.
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
cp /usr/share/wine/fonts/marlett.ttf "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null
# The dialog asks for a Japanese proportional face: map it to the metric-compatible installed one.
printf 'Windows Registry Editor Version 5.00\r\n\r\n[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows NT\\CurrentVersion\\FontSubstitutes]\r\n"ＭＳ Ｐゴシック"="IPAPGothic"\r\n' |
  iconv -f UTF-8 -t UTF-16LE | { printf '\xff\xfe'; cat; } >"$W/fonts.reg"
wine regedit /S "$(winepath -w "$W/fonts.reg" 2>/dev/null)" >/dev/null 2>&1
wineserver -w
localedef -i ja_JP -f UTF-8 "$W/locale/ja_JP.UTF-8" >/dev/null 2>&1 || echo "note: no Japanese locale; the dialog's texts may show as boxes"
echo "Wine prefix ready in $W ($(du -sh "$W" | cut -f1))"

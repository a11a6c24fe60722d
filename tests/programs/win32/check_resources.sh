#!/usr/bin/env bash
# check_resources.sh - what yukiwari.scr carries and needs, read from the file (no Wine): dialog 2003
# in Japanese and English, string 1, icon 100 with five images, version information, the manifest,
# the show script and every picture of the content build; static linking (only system DLLs
# imported). Prints the program's size and imports.
. "$(dirname "$0")/common.sh"
need_cross
scr="$YK_WIN/yukiwari.scr"
rc=$(x86_64-w64-mingw32-windres -i "$scr" -O rc 2>&1 | grep -v '^  0x')
has() { grep -F -q -- "$1" <<<"$rc"; }

# Dialog 2003 twice, Japanese (17) and US English (9, 1), in the system's shell dialog font.
dialog_of() { awk -v lang="$1" '/^LANGUAGE /{on = ($0 == "LANGUAGE " lang)} on && /^2003 DIALOGEX/,/^END/' <<<"$rc"; }
ja=$(dialog_of "17, 1"); en=$(dialog_of "9, 1")
for lang in ja en; do
  d=${!lang}
  in_d() { grep -F -q -- "$1" <<<"$d"; }
  expect "$lang: dialog 2003 is there" in_d '2003 DIALOGEX'
  # WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_CENTER | DS_MODALFRAME | DS_SHELLFONT
  expect "$lang: modal frame, caption, system menu, centred, shell font" in_d 'STYLE 0x80c808c8'
  expect "$lang: caption Yukiwari" in_d 'CAPTION "Yukiwari"'
  expect "$lang: the system's dialog font" in_d 'FONT 8, "MS Shell Dlg 2"'
  expect "$lang: OK is the default button" in_d 'DEFPUSHBUTTON "OK", 1,'
  expect "$lang: a label and a drop-down list for each presentation choice" bash -c 'for i in 0 1 2 3; do grep -q -E "LTEXT \"\", 101$i," <<<"$0" && grep -q -E "COMBOBOX 102$i, .*, 0x50210003" <<<"$0" || exit 1; done' "$d"
  expect "$lang: check boxes 1000 and 1006" bash -c 'grep -q -E "CONTROL .*, 1000, \"BUTTON\", 0x50010003" <<<"$0" && grep -q -E "CONTROL .*, 1006, \"BUTTON\", 0x50010003" <<<"$0"' "$d"
done
in_ja() { grep -F -q -- "$1" <<<"$ja"; }
in_en() { grep -F -q -- "$1" <<<"$en"; }
expect "ja: Cancel reads the half-width katakana" in_ja 'PUSHBUTTON L"\xff77\xff6c\xff9d\xff7e\xff99", 2,'
expect "ja: full screen text" in_ja 'CONTROL L"\x30d5\x30eb\x30b9\x30af\x30ea\x30fc\x30f3\x306b\x3059\x308b", 1000,'
expect "ja: enlarged display text" in_ja 'CONTROL L"\x62e1\x5927\x8868\x793a\x3092\x3059\x308b", 1006,'
expect "en: Cancel" in_en 'PUSHBUTTON "Cancel", 2,'
expect "en: full screen text" in_en 'CONTROL "&Full screen", 1000,'
expect "en: enlarged display text" in_en 'CONTROL "&Enlarged display", 1006,'
expect "string 1 is the saver's name" has '1, "Yukiwari"'
expect "icon 100" has '100 14 /* RT_GROUP_ICON */'
icons=$(grep -c -E '^[0-9]+ 3 /\* RT_ICON \*/' <<<"$rc")
[[ $icons == 5 ]] && ok "five icon images" || fail "$icons icon images"

# Version information from the project's version; the manifest's settings.
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$YK_NATIVE/CMakeCache.txt")
expect "version information: description" has 'VALUE "FileDescription", "yukiwari screen saver"'
expect "version information: product name" has 'VALUE "ProductName", "yukiwari"'
expect "version information: version $version" has "VALUE \"ProductVersion\", \"$version\""
expect "a manifest" has '1 24 /* RT_MANIFEST */'
manifest=$(strings -n 8 "$scr" | sed -n '/<assembly/,/<\/assembly>/p')
in_m() { grep -F -q -- "$1" <<<"$manifest"; }
expect "manifest: per-monitor DPI awareness v2" in_m 'PerMonitorV2'
expect "manifest: common controls 6" in_m 'name="Microsoft.Windows.Common-Controls" version="6.0.0.0"'
expect "manifest: Windows 10 and 11 supported" in_m '{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}'

# The resource list of the native build: the script and pictures the show needs.
list=$(sed -n 's/^YUKIWARI_RESOURCE_LIST:INTERNAL=//p' "$YK_NATIVE/CMakeCache.txt" | tr ';' '\n' | grep -v '^$')
want_scripts=$(grep -c '^SCRIPT|' <<<"$list")
want_pictures=$(grep -c '^GCP|' <<<"$list")
got_scripts=$(grep -c -E '^103 SCRIPT|^103 "SCRIPT"' <<<"$rc")
got_pictures=$(grep -c -E '^[0-9]+ "?GCP"?' <<<"$rc")
echo "info content build lists $want_scripts script(s) and $want_pictures picture(s)"
((want_scripts == 0)) && echo "note: the native build lists no show script yet"
if [[ "${YK_PREPARED:-0}" == 1 ]]; then
  echo "info prepared build: $got_scripts script(s), $got_pictures picture(s) (not compared)"
else
  [[ $got_scripts == "$want_scripts" ]] && ok "show script resources: $got_scripts" ||
    fail "show script resources: $got_scripts, the content build lists $want_scripts"
  [[ $got_pictures == "$want_pictures" ]] && ok "picture resources: $got_pictures" ||
    fail "picture resources: $got_pictures, the content build lists $want_pictures"
fi

imports=$(x86_64-w64-mingw32-objdump -p "$scr" | sed -n 's/^\s*DLL Name: //p' | sort -u | tr '\n' ' ')
echo "info yukiwari.scr: $(stat -c %s "$scr") bytes; imports: $imports"
bad=$(tr ' ' '\n' <<<"$imports" | grep -v -i -E '^$|^(kernel32|user32|gdi32|winmm|imm32|msvcrt|advapi32|comctl32)\.dll$')
[[ -z "$bad" ]] && ok "statically linked: only system DLLs imported" || fail "imports beyond the system: $bad"
x86_64-w64-mingw32-objdump -f "$scr" | grep -q 'pei-x86-64' && ok "a 64-bit Windows program" || fail "not a 64-bit Windows program"
finish

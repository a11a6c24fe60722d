#!/usr/bin/env bash
# check_resources.sh - what yukiwari.scr carries and needs, read from the file (no Wine): dialog 2003,
# string 1, icon 100, the show script and every picture of the content build; static linking (only
# system DLLs imported). Prints the program's size and imports.
. "$(dirname "$0")/common.sh"
need_cross
scr="$YK_WIN/yukiwari.scr"
rc=$(x86_64-w64-mingw32-windres -i "$scr" -O rc 2>&1 | grep -v '^  0x')
has() { grep -F -q -- "$1" <<<"$rc"; }

expect "dialog 2003 of 139 x 55 units" has '2003 DIALOG 0, 0, 139, 55'
# WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_CENTER | DS_MODALFRAME | DS_SETFONT
expect "dialog style: modal frame, caption, system menu, centred" has 'STYLE 0x80c808c0'
expect "caption Yukiwari" has 'CAPTION "Yukiwari"'
expect "font 9 points, the Japanese proportional gothic face" has 'FONT 9, L"\xff2d\xff33 \xff30\x30b4\x30b7\x30c3\x30af"'
expect "OK: default push button 1 at 20,35 37x13" has 'DEFPUSHBUTTON "OK", 1, 20, 35, 37, 13, 0x50010001'
expect "Cancel: push button 2 at 83,35 37x13" has 'PUSHBUTTON L"\xff77\xff6c\xff9d\xff7e\xff99", 2, 83, 35, 37, 13, 0x50010000'
expect "check box 1000 at 7,7 77x10" has 'CONTROL L"\x30d5\x30eb\x30b9\x30af\x30ea\x30fc\x30f3\x306b\x3059\x308b", 1000, "BUTTON", 0x50010003, 7, 7, 77, 10'
expect "check box 1006 at 7,21 62x10" has 'CONTROL L"\x62e1\x5927\x8868\x793a\x3092\x3059\x308b", 1006, "BUTTON", 0x50010003, 7, 21, 62, 10'
expect "string 1 is the saver's name" has '1, "Yukiwari"'
expect "icon 100" has '100 14 /* RT_GROUP_ICON */'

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
bad=$(tr ' ' '\n' <<<"$imports" | grep -v -i -E '^$|^(kernel32|user32|gdi32|winmm|imm32|msvcrt|advapi32)\.dll$')
[[ -z "$bad" ]] && ok "statically linked: only system DLLs imported" || fail "imports beyond the system: $bad"
x86_64-w64-mingw32-objdump -f "$scr" | grep -q 'pei-x86-64' && ok "a 64-bit Windows program" || fail "not a 64-bit Windows program"
finish

#!/usr/bin/env bash
# install.sh - an install into a scratch prefix: install_manifest.txt names every file and link
# that was installed, the hack link reaches the program, and the desktop entry is valid and names
# the program by its absolute path.
# Usage: install.sh BUILDDIR
set -u
build=$1
source "$(dirname "$0")/../../programs/linux/lib.sh"
dest=$TMP/dest
# DESTDIR keeps the configured prefix, as a packager's staging does; the manifest goes to a copy.
DESTDIR=$dest cmake --install "$build" >"$TMP/install.out" 2>&1
check "the install succeeds" test $? -eq 0
prefix=$(sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p' "$build/CMakeCache.txt")
manifest=$(sed "s|^|$dest|" "$build/install_manifest.txt" | sort)
present=$(find "$dest" \( -type f -o -type l \) | sort)
check "install_manifest.txt names every installed file and link" test "$manifest" = "$present"
[ "$manifest" = "$present" ] || diff <(echo "$manifest") <(echo "$present")
check "... the hack link among them" grep -q '/xscreensaver/yukiwari$' "$build/install_manifest.txt"
hack=$dest$(grep '/xscreensaver/yukiwari$' "$build/install_manifest.txt")
check "... which leads to the installed program" test "$(readlink -f "$hack")" = "$dest$prefix/bin/yukiwari"
entry=$dest$(grep '/screensavers/yukiwari.desktop$' "$build/install_manifest.txt")
check "the desktop entry tries the program by its absolute path" grep -qx "TryExec=$prefix/bin/yukiwari" "$entry"
check "... and runs it as a hack" grep -qx "Exec=$prefix/bin/yukiwari -root" "$entry"
if command -v desktop-file-validate >/dev/null; then
    check "... and is valid (desktop-file-validate)" bash -c "desktop-file-validate '$entry' | grep -v ': hint: ' | (! grep .)"
fi
check "the manual page is installed compressed" bash -c "gzip -dc '$dest$prefix/share/man/man6/yukiwari.6.gz' | grep -q '^.TH YUKIWARI 6'"
if command -v man >/dev/null; then
    # The C locale's terminal cannot show Japanese: the labels' readings stand in for them.
    check "... its labels are shown in the C locale" \
        bash -c "LC_ALL=C man -l '$dest$prefix/share/man/man6/yukiwari.6.gz' 2>/dev/null | grep -Eq 'Furusukuriin +ni +suru'"
    check "... and in Japanese under UTF-8" \
        bash -c "LC_ALL=C.UTF-8 man -l '$dest$prefix/share/man/man6/yukiwari.6.gz' 2>/dev/null | grep -q 'フルスクリーンにする'"
fi
finish

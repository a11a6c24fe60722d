#!/usr/bin/env bash
# package.sh - the Debian package: its file list, an install into a throw-away root with dpkg, the
# hack link and the dialog module found there, and a purge that leaves nothing behind.
# Usage: package.sh yukiwari_VERSION_amd64.deb
set -u
deb=$1
source "$(dirname "$0")/../../programs/linux/lib.sh"
export SDL_VIDEODRIVER=dummy   # nothing here opens a display

expected="./usr/bin/yukiwari
./usr/bin/yukiwari-asm
./usr/bin/yukiwari-pack
./usr/lib/x86_64-linux-gnu/yukiwari/yukiwari-dialog.so
./usr/libexec/xscreensaver/yukiwari -> ../../bin/yukiwari
./usr/share/applications/screensavers/yukiwari.desktop
./usr/share/doc/yukiwari/changelog.gz
./usr/share/doc/yukiwari/copyright
./usr/share/man/man1/yukiwari-asm.1.gz
./usr/share/man/man1/yukiwari-pack.1.gz
./usr/share/man/man6/yukiwari.6.gz
./usr/share/xscreensaver/config/yukiwari.xml"
got=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { $1 = $2 = $3 = $4 = $5 = ""; sub(/^ +/, ""); print }' | sort)
check "the package holds exactly the program, the dialog, the hack link, its description, the entry, documents and tools" \
    test "$got" = "$expected"
[ "$got" = "$expected" ] || diff <(echo "$expected") <(echo "$got")
check "... its dependencies come from the shared libraries (SDL, GTK, X11)" \
    bash -c "dpkg-deb -f '$deb' Depends | grep -q 'libsdl2' && dpkg-deb -f '$deb' Depends | grep -q 'libgtk-3-0' && dpkg-deb -f '$deb' Depends | grep -q 'libx11-6'"
check "... and its binaries are stripped" bash -c "dpkg-deb --fsys-tarfile '$deb' | tar -xO ./usr/bin/yukiwari > '$TMP/bin' && ! file '$TMP/bin' | grep -q 'not stripped'"
if command -v apt-get >/dev/null; then
    check "apt-get would install it here: every dependency is available" \
        bash -c "apt-get -s -qq install '$(realpath "$deb")' 2>&1 | grep -q '^Inst yukiwari'"
fi

# A throw-away root: dpkg's own database and nothing else. The libraries are the host's, so the
# dependencies are not installed into it.
root=$TMP/root
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates" "$root/var/lib/dpkg/triggers"
: > "$root/var/lib/dpkg/status"
: > "$root/var/lib/dpkg/available"
asroot=()
[ "$(id -u)" -eq 0 ] || asroot=(fakeroot)
dpkg_root() { "${asroot[@]}" dpkg --root="$root" --log=/dev/null --force-depends --force-not-root "$@" >"$TMP/dpkg.out" 2>&1; }
tree() { (cd "$root" && find . -path ./var/lib/dpkg -prune -o -print | sort); }
before=$(tree)

check "dpkg installs it into the throw-away root" dpkg_root -i "$deb"
check "... every file of its list is there" bash -c "for f in \$(dpkg --root='$root' -L yukiwari); do [ -e '$root'\"\$f\" ] || exit 1; done"
check "... the hack link leads to the program" test "$(readlink -f "$root/usr/libexec/xscreensaver/yukiwari")" = "$root/usr/bin/yukiwari"
check "... which runs from there" bash -c "'$root/usr/libexec/xscreensaver/yukiwari' --version | grep -q yukiwari"
# The program finds its dialog module in the installed tree: without a display it gets as far as
# the toolkit's refusal, not "not installed".
check "... finds its dialog module there" bash -c "DISPLAY= WAYLAND_DISPLAY= '$root/usr/bin/yukiwari' /c 2>&1 | grep -q '^yukiwari: cannot open the display: '"
check "... and the manual pages read back" bash -c "gzip -dc '$root/usr/share/man/man6/yukiwari.6.gz' | grep -q '^.TH YUKIWARI 6'"
check "... the desktop entry names the installed program" \
    grep -q '^TryExec=/usr/bin/yukiwari$' "$root/usr/share/applications/screensavers/yukiwari.desktop"
if command -v desktop-file-validate >/dev/null; then
    check "... and is valid" desktop-file-validate "$root/usr/share/applications/screensavers/yukiwari.desktop"
fi

check "dpkg purges it" dpkg_root --purge yukiwari
after=$(tree)
check "... and nothing is left behind" test "$after" = "$before"
[ "$after" = "$before" ] || diff <(echo "$before") <(echo "$after")
check "... not even in dpkg's list of packages" bash -c "! dpkg --root='$root' -s yukiwari >/dev/null 2>&1"
finish

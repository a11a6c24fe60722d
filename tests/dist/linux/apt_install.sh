#!/usr/bin/env bash
# apt_install.sh - the package as users install it: `apt-get install ./yukiwari_*.deb` and
# `apt-get purge yukiwari` inside a throw-away copy of this system (an overlay over / in a chroot,
# so the host is never touched), then the copy's changes compared with the host: nothing of the
# package is left, only apt's and dpkg's own records, logs and caches. Needs root and overlay
# mounts; skipped (status 0, a SKIP line) without them.
# Usage: apt_install.sh yukiwari_VERSION_amd64.deb
set -u
deb=$(realpath "$1")
source "$(dirname "$0")/../../programs/linux/lib.sh"
if [ "$(id -u)" -ne 0 ] || ! command -v apt-get >/dev/null; then
    echo "SKIP: installing with apt-get into a copy of the system needs root"
    exit 0
fi
ov=$(mktemp -d /var/tmp/yk-apt.XXXXXX)
mkdir -p "$ov/upper" "$ov/work" "$ov/root"
root=$ov/root
unmount() {
    for m in "$root/proc" "$root/dev" "$root"; do mountpoint -q "$m" && umount -R "$m"; done
    rm -rf "$ov"
}
trap 'unmount; cleanup' EXIT
if ! mount -t overlay overlay -o "lowerdir=/,upperdir=$ov/upper,workdir=$ov/work" "$root" 2>/dev/null; then
    echo "SKIP: no overlay mount here (a container without the right)"
    exit 0
fi
mount --rbind /dev "$root/dev" && mount --make-rslave "$root/dev" && mount -t proc proc "$root/proc"
in_root() { chroot "$root" env DEBIAN_FRONTEND=noninteractive LC_ALL=C "$@"; }
cp "$deb" "$root/tmp/"
name=$(basename "$deb")

in_root apt-get install -y -q "/tmp/$name" >"$TMP/install.log" 2>&1
status=$?
check "apt-get installs the package in the copy" test "$status" -eq 0
[ "$status" -eq 0 ] || tail -5 "$TMP/install.log"
check "... with no package fetched (its dependencies are those of this system)" bash -c "! grep -Eq '^Get:.* (https?|ftp)://' '$TMP/install.log'"
check "... the program runs there" bash -c "chroot '$root' yukiwari --version | grep -q '^yukiwari '"
check "... and the hack link reaches it" bash -c "chroot '$root' /usr/libexec/xscreensaver/yukiwari --version | grep -q '^yukiwari '"
rm -f "$root/tmp/$name"
in_root apt-get purge -y -q yukiwari >"$TMP/purge.log" 2>&1
check "apt-get purges it" test $? -eq 0

# What the copy changed: apt's and dpkg's state, logs and caches may differ; every other file must
# be the host's own, no directory may be new and nothing of the host may be gone (a whiteout).
left=$(cd "$ov/upper" && find . -not -type d \
    -not -path './var/lib/dpkg/*' -not -path './var/lib/apt/*' -not -path './var/log/*' -not -path './var/cache/*' |
    while read -r f; do
        if [ -c "$f" ]; then echo "removed: ${f#.}"; elif ! cmp -s "$f" "/${f#./}"; then echo "changed: ${f#.}"; fi
    done)
newdirs=$(cd "$ov/upper" && find . -type d | while read -r d; do [ -d "/${d#./}" ] || echo "new: ${d#.}"; done)
check "nothing of the package is left behind" test -z "$left$newdirs"
[ -z "$left$newdirs" ] || echo "$left$newdirs" | head -20
finish

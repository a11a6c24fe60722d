#!/usr/bin/env bash
# xscreensaver.sh - the route into XScreenSaver as users take it: yukiwari --xscreensaver-setup adds
# the line to ~/.xscreensaver (once, with a backup), the daemon (run as an ordinary user, as it
# insists) starts the saver in its window, the picture is there, and deactivating ends it with
# nothing left running. Run under an X server (see CMakeLists.txt); skipped without the daemon.
source "$(dirname "$0")/lib.sh"
for tool in xscreensaver xscreensaver-command; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed (Debian: xscreensaver)"; exit 77; }
done

# The daemon refuses to run as root: then everything here runs as nobody, in a home of its own.
home=$(mktemp -d /tmp/yk-xss.XXXXXX)
chmod 755 "$home"
trap 'cleanup; rm -rf "$home"' EXIT
asuser=(env HOME="$home")
if [ "$(id -u)" -eq 0 ]; then
    touch "$home/auth"
    [ -n "${XAUTHORITY:-}" ] && xauth -f "$XAUTHORITY" extract - "$DISPLAY" 2>/dev/null | xauth -f "$home/auth" merge - 2>/dev/null
    chmod 644 "$home/auth"
    chown nobody:nogroup "$home"
    asuser=(setpriv --reuid=nobody --regid=nogroup --clear-groups env HOME="$home" XAUTHORITY="$home/auth")
fi
rc="$home/.xscreensaver"
# A copy of the program of its own: the line names its path, which no other test's process has.
mkdir "$home/bin"
cp "$YUKIWARI" "$home/bin/yukiwari"
chmod 755 "$home/bin" "$home/bin/yukiwari"
YUKIWARI=$home/bin/yukiwari

"${asuser[@]}" "$YUKIWARI" --xscreensaver-setup >"$TMP/setup.out" 2>&1
check "--xscreensaver-setup succeeds without a ~/.xscreensaver" test $? -eq 0
check "... and says what it added" grep -q "^yukiwari: added '.*yukiwari --root' to $rc" "$TMP/setup.out"
check "... as the first entry of the daemon's list" bash -c "sed -n 1p '$rc' | grep -q '^programs:' && sed -n 2p '$rc' | grep -q 'yukiwari --root'"
check "... followed by the daemon's own hacks" grep -q 'maze --root' "$rc"
cp "$rc" "$TMP/first"
"${asuser[@]}" "$YUKIWARI" --xscreensaver-setup >"$TMP/setup.out" 2>&1
check "a second run adds no second line" bash -c "[ \$(grep -c 'yukiwari --root' '$rc') = 1 ] && cmp -s '$rc' '$TMP/first'"
check "... and says it is there" grep -q 'lists yukiwari already' "$TMP/setup.out"
# A file the daemon wrote before: kept as the backup, the line added to its list.
printf 'timeout:\t0:10:00\nprograms:\t\t\t\t\t\t\t      \\\n\t\t\t\tmaze --root\t\t\t\t    \\n\n' > "$home/own"
"${asuser[@]}" cp "$home/own" "$rc"
"${asuser[@]}" "$YUKIWARI" --xscreensaver-setup >"$TMP/setup.out" 2>&1
check "an existing file is kept as ~/.xscreensaver.bak" cmp -s "$rc.bak" "$home/own"
check "... and gets the line before its own entries" \
    bash -c "[ \$(sed -n 3p '$rc' | grep -c 'yukiwari --root') = 1 ] && sed -n 4p '$rc' | grep -q 'maze --root' && sed -n 1p '$rc' | grep -q timeout"

# The daemon picks the first hack of the list by number: the saver.
"${asuser[@]}" xscreensaver --no-splash >"$TMP/daemon.log" 2>&1 &
daemon=$!
pids+=("$daemon")
up() { "${asuser[@]}" xscreensaver-command -version >/dev/null 2>&1; }
for ((i = 0; i < 100; i++)); do up && break; sleep 0.1; done
check "the daemon runs as an ordinary user" up
"${asuser[@]}" xscreensaver-command -select 1 >/dev/null 2>&1
hack() { pgrep -f "^$YUKIWARI --root" | head -1; }
for ((i = 0; i < 100; i++)); do [ -n "$(hack)" ] && break; sleep 0.1; done
check "activating it starts the saver as its hack" test -n "$(hack)"
geometry=$(xdpyinfo | sed -n 's/^ *dimensions: *\([0-9]*x[0-9]*\) .*/\1/p')+0+0
check "the saver's picture fills the daemon's window (not black)" until_region "$geometry" nonblack -gt 200000 15
import -window root "$TMP/shot.png" 2>/dev/null
"${asuser[@]}" xscreensaver-command -deactivate >/dev/null 2>&1
gone() { local i; for ((i = 0; i < 100; i++)); do [ -z "$(hack)" ] && return 0; sleep 0.1; done; return 1; }
check "deactivating ends the saver" gone
"${asuser[@]}" xscreensaver-command -exit >/dev/null 2>&1
check "the daemon exits" finished "$daemon" 10
check "... and no process of the saver is left" test -z "$(pgrep -f "$YUKIWARI")"
finish

#!/usr/bin/env bash
# wayland.sh - the saver native under a headless Wayland compositor (sway with two outputs, 1920x1080
# and 1280x1024 to its right): a full-screen window on each output, presented from the saver's own
# shared-memory buffers; each output's screenshot equal pixel for pixel to the render mode's picture
# of the same choice (scalings, filters, monitor choices, full screen with the refused switch, the
# windowed form, an output at scale 2, blinds drawn by damage alone), what was committed equal to the
# plain rendering; SDL's renderer when asked for; an idle daemon starting it, and closing on a key or
# a signal. Skipped (77) without sway, grim and wtype; the exact pictures need YUKIWARI_ASM and
# YUKIWARI_PICTURES.
set -u
for tool in sway swaymsg grim wtype jq; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed (Debian: sway grim wtype jq)"; exit 77; }
done
YUKIWARI=${YUKIWARI:?the program}
failures=0
checks=0
ok() { checks=$((checks + 1)); echo "ok   $*"; }
fail() { checks=$((checks + 1)); failures=$((failures + 1)); echo "FAIL $*"; }
check() { local what=$1; shift; if "$@"; then ok "$what"; else fail "$what"; fi; }

run=$(mktemp -d)   # the compositor's runtime directory and this test's files
pids=()
cleanup() {
    for p in "${pids[@]}"; do kill -9 "$p" 2>/dev/null; done
    [ -n "${SWAY_PID:-}" ] && kill "$SWAY_PID" 2>/dev/null && wait "$SWAY_PID" 2>/dev/null
    rm -rf "$run"
}
trap cleanup EXIT
cat >"$run/sway.conf" <<'CONF'
xwayland disable
mouse_warping none
focus_follows_mouse no
default_border none
default_floating_border none
output HEADLESS-1 resolution 1920x1080 position 0 0
output HEADLESS-2 resolution 1280x1024 position 1920 0
CONF
# sway refuses to run as root: in a user namespace it is an ordinary user, and root's clients reach it.
# It composites every output (no direct scan-out of a full-screen surface): what a screenshot shows
# is what sway redrew from the commits' damage.
as=()
[ "$(id -u)" = 0 ] && as=(unshare --map-user=1000 --map-group=1000)
( exec env -u SWAYSOCK -u WAYLAND_DISPLAY -u DISPLAY XDG_RUNTIME_DIR="$run" WLR_BACKENDS=headless \
    WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman "${as[@]}" sway -D noscanout -c "$run/sway.conf" ) >"$run/sway.log" 2>&1 </dev/null &
SWAY_PID=$!
for ((i = 0; i < 250; i++)); do
    sock=$(ls "$run"/sway-ipc.*.sock 2>/dev/null) && SWAYSOCK=$sock swaymsg -t get_version >/dev/null 2>&1 && break
    kill -0 "$SWAY_PID" 2>/dev/null || break
    sleep 0.02
done
if ! SWAYSOCK=${sock:-none} swaymsg -t get_version >/dev/null 2>&1; then
    echo "SKIP: sway did not start:"; tail -5 "$run/sway.log"; exit 77
fi
export XDG_RUNTIME_DIR=$run SWAYSOCK=$sock WAYLAND_DISPLAY=$(cd "$run" && ls wayland-* | grep -v '\.lock$' | head -n1)
unset DISPLAY
swaymsg create_output >/dev/null   # HEADLESS-2, sized by the configuration
# A missing compositor must be an error, not SDL's silent offscreen driver.
export SDL_VIDEODRIVER=wayland NO_AT_BRIDGE=1
check "the compositor has two outputs" test "$(swaymsg -t get_outputs -r | jq length)" = 2

pixel() { grim -g "$1,$2 1x1" -t ppm - 2>/dev/null | tail -c 3 | od -An -tu1 | tr -s ' ' | sed 's/^ //'; }
# lit X Y: the picture is there (neither black nor the compositor's grey), within 10 seconds.
lit() {
    local i p
    for ((i = 0; i < 50; i++)); do
        p=$(pixel "$1" "$2")
        set -- "$1" "$2" $p
        [ $# -eq 5 ] && [ $(($3 + $4 + $5)) -gt 60 ] && ! { [ "$3" = 63 ] && [ "$4" = 63 ] && [ "$5" = 63 ]; } && return 0
        set -- "$1" "$2"
        sleep 0.2
    done
    echo "     (pixel $1,$2 = ${p:-?})"
    return 1
}
black() { [ "$(pixel "$1" "$2")" = "0 0 0" ] || { echo "     (pixel $1,$2 = $(pixel "$1" "$2"))"; return 1; }; }
windows() { swaymsg -t get_tree -r | jq '[recurse(.nodes[]?, .floating_nodes[]?) | select(.app_id == "yukiwari")] | length'; }
start() {
    YUKIWARI_STATS=1 YUKIWARI_VERIFY=1 YUKIWARI_DEBUG=1 "$YUKIWARI" "$@" 2>"$run/err" &
    pid=$!
    pids+=("$pid")
}
finished() {   # finished SECONDS: the program ended; its status in $status
    local i
    for ((i = 0; i < $1 * 20; i++)); do
        if ! kill -0 "$pid" 2>/dev/null; then wait "$pid"; status=$?; return 0; fi
        sleep 0.05
    done
    return 1
}
verified() {
    local line
    line=$(grep 'yukiwari-stats: seconds' "$run/err" | tail -1)
    [[ "$line" =~ verified=([0-9]+)\ differed=0 ]] && [ "${BASH_REMATCH[1]}" -ge 1 ] && return 0
    echo "     (${line:-no statistics})"
    return 1
}
# ends_on CMD...: the input CMD ends the saver within 3 seconds; a virtual device's first event can
# be lost on a loaded machine (the client binds it only once it exists), so it is sent up to 3 times.
ends_on() {
    local try
    for try in 1 2 3; do
        "$@"
        finished 3 && return 0
    done
    return 1
}
ready() { local i; for ((i = 0; i < 100; i++)); do grep -q mouse-ready "$run/err" && return 0; sleep 0.05; done; return 1; }

# Enlarged display, one fitted copy on each output.
printf '001300\0' >"$run/enlarged.ini"
start --settings "$run/enlarged.ini" --monitors each --scaling fit /s
check "a full-screen window on each output" bash -c 'for i in $(seq 50); do [ "$('"$(declare -f windows)"'; windows)" = 2 ] && exit 0; sleep 0.1; done; exit 1'
check "the first output shows the picture" lit 960 540
check "the second one too" lit 2560 512
check "... fitted: black bars above and below it there (1280x960 on 1280x1024)" black 2560 10
check "... and left and right of it on the first (1440x1080 on 1920x1080)" black 100 540
ready
[ -n "${SHOTS:-}" ] && sleep 2 && grim "$SHOTS/wayland-each-fit.png"
sleep 1
check "a key closes the saver" ends_on wtype -s 200 -k Escape
check "... with exit status 0" test "${status:-x}" = 0
check "what was committed is the plain rendering of the views" verified
check "... through the saver's own buffers, a window on each output" \
    grep -q 'yukiwari-stats: presentation=wayland-shm windows=2 1920x1080@0,0\*1 1280x1024@1920,0\*1' "$run/err"

# Asked for, SDL's renderer draws (software GL here) and reads back the plain rendering too.
YUKIWARI_PRESENT=gpu start --settings "$run/enlarged.ini" --monitors each --scaling fit /s
check "YUKIWARI_PRESENT=gpu: the renderer shows the picture" lit 2560 512
ready
kill -TERM "$pid"
check "... and ends on SIGTERM" finished 5
check "... its picture is the plain rendering of the views" verified
check "... drawn by SDL's renderer, not the saver's buffers" bash -c 'grep -q "yukiwari-stats: renderer=" "$1" && ! grep -q presentation=wayland-shm "$1"' _ "$run/err"

# Every choice, the same still frame on both outputs: each screenshot is the render mode's picture of
# that choice at the output's size (span: of the box over both, cut at each output).
if [ -n "${YUKIWARI_ASM:-}" ] && [ -n "${YUKIWARI_PICTURES:-}" ] && command -v compare >/dev/null; then
    res=$run/res
    mkdir -p "$res/SCRIPT" "$res/GCP"
    "$YUKIWARI_ASM" "$(dirname "$0")/still.yks" -o "$res/SCRIPT/103.sc3" && cp "$YUKIWARI_PICTURES"/*.cps "$res/GCP/"
    differing() { compare -metric AE "$1" "$2" null: 2>&1 | cut -d' ' -f1; }
    # expected NAME INI WxH [CROP]: the render mode's frame of INI at that size, cut to CROP.
    expected() {
        rm -rf "$run/r-$1"
        "$YUKIWARI" --render --resources "$res" --settings "$2" --window "$3" --ticks 3 --png "$run/r-$1" --png-every 2 >/dev/null
        if [ -n "${4:-}" ]; then convert "$run/r-$1/frame-000003.png" -crop "$4" +repage "$run/want-$1.png"
        else cp "$run/r-$1/frame-000003.png" "$run/want-$1.png"; fi
    }
    # shows OUTPUT NAME: the output's screenshot equals want-NAME.png (polled: the picture comes up first).
    shows() {
        local i d=
        for ((i = 0; i < 40; i++)); do
            grim -o "$1" "$run/got-$2.png" 2>/dev/null && d=$(differing "$run/got-$2.png" "$run/want-$2.png")
            [ "$d" = 0 ] && return 0
            sleep 0.25
        done
        echo "     ($1: ${d:-no screenshot} pixels differ from the render mode's picture)"
        return 1
    }
    # Not a picture of nothing: the expected picture has lit pixels.
    lit_picture() { [ "$(convert "$run/want-$1.png" -format '%[fx:maxima.r+maxima.g+maxima.b>0.3]' info:)" = 1 ]; }
    convert -size 1280x1024 xc:black "$run/want-black.png"
    # form: settings bytes; then monitors, scaling, filter.
    for choice in "001300 each stretch smooth" "001300 each fit sharp" "001300 each fill sharp-smooth" "001300 each integer sharp" \
                  "001300 each centre sharp" "001300 span fit sharp" "001300 span stretch smooth" "001300 primary integer sharp-smooth" \
                  "100300 each fit smooth" "000300 span centre sharp"; do
        set -- $choice
        what="$2 $3 $4"
        case $1 in 100300) what="full screen (switch refused), $what" ;; 000300) what="windowed, $what" ;; esac
        printf '%s\0monitors=%s\nscaling=%s\nfilter=%s\n' "$1" "$2" "$3" "$4" >"$run/c.ini"
        # What is shown where the switch is refused or in the window is the enlarged display's
        # (full screen) or the render mode's window of the same form.
        if [ "$1" = 100300 ]; then printf '001300\0monitors=%s\nscaling=%s\nfilter=%s\n' "$2" "$3" "$4" >"$run/e.ini"
        else cp "$run/c.ini" "$run/e.ini"; fi
        if [ "$2" = span ]; then
            expected 1 "$run/e.ini" 3200x1080 1920x1080+0+0
            expected 2 "$run/e.ini" 3200x1080 1280x1024+1920+0
        else
            expected 1 "$run/e.ini" 1920x1080
            expected 2 "$run/e.ini" 1280x1024
            [ "$2" = primary ] && cp "$run/want-black.png" "$run/want-2.png"
        fi
        start --resources "$res" --settings "$run/c.ini" /s
        check "$what: HEADLESS-1 shows the render mode's picture, pixel for pixel" shows HEADLESS-1 1
        check "... HEADLESS-2 too$([ "$2" = primary ] && echo ' (black: not the primary)')" shows HEADLESS-2 2
        lit_picture 1 || fail "... the expected picture is not black"
        ready
        kill -TERM "$pid"
        finished 5
        check "... what was committed is the plain rendering" verified
        [ -n "${SHOTS:-}" ] && [ "$choice" = "001300 each fit sharp" ] && cp "$run/got-1.png" "$SHOTS/wayland-each-fit-1.png"
    done

    # Changes that reach the screen only through the damage of each commit: horizontal blinds sweep a
    # second picture over the first a row of every band at a time (a commit damages a rectangle per
    # band), and the screen ends up as the render mode's last frame (where sway redraws only what was
    # damaged, a rectangle left out keeps a strip of the first picture; it does not always, so the
    # damage itself is checked against a compositor that reads nothing else in bufferdamage_test).
    res2=$run/res2
    mkdir -p "$res2/SCRIPT" "$res2/GCP"
    "$YUKIWARI_ASM" "$(dirname "$0")/change.yks" -o "$res2/SCRIPT/103.sc3" && cp "$YUKIWARI_PICTURES"/*.cps "$res2/GCP/"
    last() {   # last NAME INI WxH: the render mode's frame once the blinds are done
        rm -rf "$run/r-$1"
        "$YUKIWARI" --render --resources "$res2" --settings "$2" --window "$3" --ticks 300 --png "$run/r-$1" --png-every 299 >/dev/null
        cp "$run/r-$1/frame-000300.png" "$run/want-$1.png"
    }
    for choice in "fit sharp" "stretch smooth"; do
        set -- $choice
        printf '001300\0monitors=each\nscaling=%s\nfilter=%s\n' "$1" "$2" >"$run/c.ini"
        last 1 "$run/c.ini" 1920x1080
        last 2 "$run/c.ini" 1280x1024
        start --resources "$res2" --settings "$run/c.ini" /s
        check "blinds, each $1 $2: HEADLESS-1 ends as the render mode's last frame, pixel for pixel" shows HEADLESS-1 1
        check "... HEADLESS-2 too" shows HEADLESS-2 2
        kill -TERM "$pid"
        finished 5
        check "... what was committed is the plain rendering" verified
        line=$(grep 'yukiwari-stats: wayland' "$run/err")
        [[ "$line" =~ damaged-pixels=([0-9]+) ]] && damaged=${BASH_REMATCH[1]} || damaged=0
        [[ "$line" =~ commits=([0-9]+) ]] && commits=${BASH_REMATCH[1]} || commits=0
        # A row of every band: far fewer pixels damaged than whole windows committed.
        check "... the commits damaged only what changed ($line)" test "$commits" -gt 20 -a "$damaged" -lt $((commits * (1920 * 1080 + 1280 * 1024) / 4))
    done

    # HiDPI: an output at scale 2 gets the picture in its real pixels (not drawn at half size and then
    # enlarged by the compositor): the render mode's picture at 1920x1080 itself.
    swaymsg output HEADLESS-1 scale 2 >/dev/null
    for choice in "integer sharp" "fit smooth"; do
        set -- $choice
        printf '001300\0monitors=each\nscaling=%s\nfilter=%s\n' "$1" "$2" >"$run/c.ini"
        expected 1 "$run/c.ini" 1920x1080
        expected 2 "$run/c.ini" 1280x1024
        start --resources "$res" --settings "$run/c.ini" /s
        check "scale 2, each $1 $2: HEADLESS-1 shows the 1920x1080 picture in real pixels" shows HEADLESS-1 1
        check "... HEADLESS-2 (scale 1) its own" shows HEADLESS-2 2
        ready
        kill -TERM "$pid"
        finished 5
        check "... what was committed is the plain rendering" verified
        check "... buffers of 1920x1080 at buffer scale 2" grep -q 'presentation=wayland-shm windows=2 1920x1080@0,0\*2' "$run/err"
    done
    swaymsg output HEADLESS-1 scale 1 >/dev/null
else
    echo "skip the exact pictures (YUKIWARI_ASM, YUKIWARI_PICTURES or imagemagick missing)"
fi

# Pointer input (a virtual pointer; each run of the helper is a new device that enters where the
# cursor is): a movement of 3 pixels leaves the saver running, one of 80 ends it; so does a click.
if [ -n "${WLPOINTER:-}" ]; then
    start --settings "$run/enlarged.ini" /s
    ready
    sleep 0.5
    "$WLPOINTER" move 2 1
    sleep 0.5
    check "a pointer movement of 3 pixels leaves it running" kill -0 "$pid"
    check "one of 80 pixels ends it" ends_on "$WLPOINTER" move 40 40
    check "... with exit status 0" test "${status:-x}" = 0
    start --settings "$run/enlarged.ini" /s
    ready
    sleep 0.5
    check "a click ends it" ends_on "$WLPOINTER" click
else
    echo "skip no pointer helper (built with wayland-client)"
fi

# A session with an X display too (a compositor's X server for older programs; here one that does not
# exist): the saver is still drawn natively.
printf '001300\0' >"$run/Yukiwari.ini"
( unset SDL_VIDEODRIVER; export DISPLAY=:189; exec "$YUKIWARI" --settings "$run/Yukiwari.ini" /s ) 2>"$run/err" &
pid=$!
pids+=("$pid")
check "with DISPLAY set as well, the saver's windows are Wayland ones" lit 960 540
kill -TERM "$pid"
check "... and it ends on SIGTERM" finished 5

# Full screen: the compositor switches no modes, so the picture is scaled instead (default choices:
# stretched over each window's part of the desktop), with one debug line.
printf '100300\0' >"$run/full.ini"
start --settings "$run/full.ini" /s
check "full screen: the first output shows the picture" lit 10 10
check "... so does the second, to its corner" lit 3190 1014
ready
kill -TERM "$pid"
check "SIGTERM ends it" finished 5
check "... with exit status 0" test "${status:-x}" = 0
check "... the refused switch said why, once" test "$(grep -c 'changeMode : 640x480 refused (the video driver switches no modes)' "$run/err")" = 1

# The idle daemon compositor users run starts it; a key ends it again.
if command -v swayidle >/dev/null; then
    printf '001300\0' >"$run/Yukiwari.ini"
    swayidle -w timeout 1 "$YUKIWARI --settings $run/Yukiwari.ini /s" >"$run/idle.log" 2>&1 &
    idle=$!
    pids+=("$idle")
    check "swayidle starts the saver after a second of idleness" lit 960 540
    sleep 1
    gone() {
        local i try
        for try in 1 2 3; do
            wtype -s 200 -k Escape
            for ((i = 0; i < 60; i++)); do [ "$(windows)" = 0 ] && return 0; sleep 0.05; done
        done
        return 1
    }
    check "... and a key ends it" gone
    kill "$idle" 2>/dev/null
else
    echo "skip swayidle is not installed"
fi
echo "$checks checks, $failures failed"
[ "$failures" -eq 0 ]

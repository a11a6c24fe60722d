#!/usr/bin/env bash
# choices.sh - the scaling choices on a real screen (Xvfb of the size given): the same frame in every
# scaling, each the program's own plain rendering (YUKIWARI_VERIFY), black exactly outside the
# picture's rectangle, and equal pixel for pixel to the render mode's picture of the same choice. The
# screenshots in docs/displays are half-size copies of these; YUKIWARI_UPDATE_SHOTS=1 writes them anew.
# Usage: choices.sh WxH   (needs YUKIWARI, XHELPER, YUKIWARI_ASM, YUKIWARI_PICTURES)
set -u
if [ "${1:-}" != --inside ]; then
    for tool in xvfb-run Xvfb import compare convert; do
        command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed (Debian: xvfb, imagemagick)"; exit 77; }
    done
    exec xvfb-run -a -s "-screen 0 ${1}x24 -noreset" bash "$0" --inside "$1"
fi
size=$2
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
docs=$here/../../../docs/displays
W=${size%x*} H=${size#*x}

# The same frame every time: one picture, shown for ever.
res=$TMP/res
mkdir -p "$res/SCRIPT" "$res/GCP"
"$YUKIWARI_ASM" "$here/still.yks" -o "$res/SCRIPT/103.sc3" || { echo "FAIL cannot assemble still.yks"; exit 1; }
cp "$YUKIWARI_PICTURES"/*.cps "$res/GCP/"

# rect SCALING: the picture's rectangle "w h x y" on this screen (as the table test has it).
rect() {
    case "$size:$1" in
    1920x1080:stretch) echo 1920 1080 0 0 ;;   1920x1080:fit) echo 1440 1080 240 0 ;;
    1920x1080:fill) echo 1920 1440 0 -180 ;;   1920x1080:integer) echo 1280 960 320 60 ;;
    1920x1080:centre) echo 640 480 640 300 ;;
    3840x2160:stretch) echo 3840 2160 0 0 ;;   3840x2160:fit) echo 2880 2160 480 0 ;;
    3840x2160:fill) echo 3840 2880 0 -360 ;;   3840x2160:integer) echo 2560 1920 640 120 ;;
    3840x2160:centre) echo 640 480 1600 840 ;;
    esac
}
# black WxH+X+Y: a region of the screen without a lit pixel (empty regions pass).
black() {
    local wh=${1%%+*}
    [ "${wh%x*}" -le 0 ] || [ "${wh#*x}" -le 0 ] || [ "$(region "$1" nonblack)" = 0 ]
}
differing() { compare -metric AE "$1" "$2" null: 2>&1 | cut -d' ' -f1; }

ini=$TMP/Yukiwari.ini
for choice in "stretch smooth" "fit smooth" "fill sharp-smooth" "integer sharp" "centre sharp"; do
    set -- $choice
    printf '001300\0scaling=%s\nfilter=%s\n' "$1" "$2" >"$ini"
    read -r rw rh rx ry <<<"$(rect "$1")"
    YUKIWARI_STATS=1 YUKIWARI_VERIFY=1 start --resources "$res" --settings "$ini" /s
    cw=$((rw < W ? rw : W)) ch=$((rh < H ? rh : H)) cx=$((rx > 0 ? rx : 0)) cy=$((ry > 0 ? ry : 0))
    check "$size $1 $2: the picture fills its rectangle" until_region "${cw}x${ch}+${cx}+${cy}" nonblack -gt $((cw * ch * 9 / 10)) 15
    sleep 1
    shot=$TMP/shot-$1.png
    import -window root "$shot"
    kill -TERM "$pid"
    finished "$pid" 10
    line=$(grep 'yukiwari-stats: seconds' "$TMP/err.last" | tail -1)
    check "... compared with its plain rendering, no difference ($line)" \
        bash -c "[[ '$line' =~ verified=([1-9][0-9]*) ]] && [[ '$line' =~ differed=0 ]]"
    check "... black above and below" black "${W}x${cy}+0+0"
    check "... black below" black "${W}x$((H - cy - ch))+0+$((cy + ch))"
    check "... black left and right" black "${cx}x${H}+0+0"
    check "... black right" black "$((W - cx - cw))x${H}+$((cx + cw))+0"
    "$YUKIWARI" --render --resources "$res" --settings "$ini" --window "$size" --ticks 3 --png "$TMP/r-$1" --png-every 2 >/dev/null
    check "... the render mode's picture of the same choice, pixel for pixel" \
        test "$(differing "$shot" "$TMP/r-$1/frame-000003.png")" = 0
    thumb=$docs/choices-$size-$1.png
    if [ "${YUKIWARI_UPDATE_SHOTS:-}" = 1 ]; then
        convert "$shot" -scale 50% -strip "$thumb"
    else
        convert "$shot" -scale 50% -strip "$TMP/thumb.png"
        check "... docs/displays/$(basename "$thumb") is this screen at half size" test "$(differing "$thumb" "$TMP/thumb.png")" = 0
    fi
done
finish

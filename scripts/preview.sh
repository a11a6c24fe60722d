#!/bin/sh
# preview.sh - the contact sheet of the 64 built-in pictures and a short preview of the show (an
# animated GIF and an MP4), drawn from the build's picture generator and the headless render mode.
#
# usage: scripts/preview.sh [-b BUILD_DIR] [-o OUT_DIR] [-s SEED] [-t TICKS] [-k EVERY] [-r FPS]
#                           [-w WIDTH] [-W SHEET_WIDTH]
#   -b  build directory holding yukiwari and yukiwari-picgen    (build)
#   -o  where contact-sheet.png, show.gif and show.mp4 go       (docs/preview)
#   -s  seed of the show (45 enters the scene cycle at a narrow character scene)   (45)
#   -t  clock callbacks to render, 60 a second of show time     (3600: one minute)
#   -k  keep every K-th drawn frame                             (12)
#   -r  frames a second in the preview; FPS x K / 60 is the speed-up   (15: three times the show)
#   -w  preview width in pixels (height follows, 4:3)           (320)
#   -W  contact sheet width in pixels                           (800)
# Needs ffmpeg. The render is deterministic: the same options give the same frames.
set -eu

build=build
out=docs/preview
seed=45
ticks=3600
every=12
fps=15
width=320
sheet_width=800
while getopts b:o:s:t:k:r:w:W:h opt; do
    case $opt in
        b) build=$OPTARG ;;
        o) out=$OPTARG ;;
        s) seed=$OPTARG ;;
        t) ticks=$OPTARG ;;
        k) every=$OPTARG ;;
        r) fps=$OPTARG ;;
        w) width=$OPTARG ;;
        W) sheet_width=$OPTARG ;;
        *) sed -n '5,15p' "$0" >&2; exit 2 ;;
    esac
done

for tool in "$build/yukiwari" "$build/yukiwari-picgen"; do
    if [ ! -x "$tool" ]; then
        echo "preview.sh: $tool not found; build first (cmake --build $build)" >&2
        exit 1
    fi
done
command -v ffmpeg >/dev/null 2>&1 || { echo "preview.sh: ffmpeg not found" >&2; exit 1; }

mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM

echo "contact sheet: $out/contact-sheet.png"
"$build/yukiwari-picgen" --contact-sheet "$out/contact-sheet.png" --sheet-width "$sheet_width" >/dev/null

echo "rendering $ticks callbacks (seed $seed, every ${every}th frame)"
"$build/yukiwari" --render --ticks "$ticks" --seed "$seed" --png "$work/frames" --png-every "$every"

# The render names frames by tick; ffmpeg wants consecutive numbers.
n=0
for f in "$work"/frames/frame-*.png; do
    ln -s "$f" "$work/$(printf 'seq-%06d.png' "$n")"
    n=$((n + 1))
done
[ "$n" -gt 0 ] || { echo "preview.sh: the render wrote no frames" >&2; exit 1; }

echo "preview: $out/show.gif and $out/show.mp4 ($n frames at $fps a second)"
# One palette for the whole GIF; only the changed rectangle of each frame is stored.
ffmpeg -v error -y -framerate "$fps" -i "$work/seq-%06d.png" \
    -vf "scale=$width:-2:flags=lanczos,split[a][b];[a]palettegen=max_colors=192:stats_mode=diff[p];[b][p]paletteuse=dither=bayer:bayer_scale=4:diff_mode=rectangle" \
    "$out/show.gif"
ffmpeg -v error -y -framerate "$fps" -i "$work/seq-%06d.png" \
    -c:v libx264 -preset slow -crf 27 -pix_fmt yuv420p -movflags +faststart "$out/show.mp4"

ls -l "$out/contact-sheet.png" "$out/show.gif" "$out/show.mp4"

#!/usr/bin/env bash
# check_icon.sh - the icon generator draws five images (16, 24, 32, 48, 256 pixels, 32-bit) that an
# independent reader decodes, with transparent corners and an opaque middle. Usage: check_icon.sh MAKE_ICON
. "$(dirname "$0")/common.sh"
need_tools identify convert
out="$YK_STATE/yukiwari-generated.ico"
"$1" "$out" || exit 1
sizes=$(identify -format "%wx%h:%z " "$out" 2>/dev/null)
[[ "$sizes" == "16x16:8 24x24:8 32x32:8 48x48:8 256x256:8 " ]] && ok "five images: $sizes" || fail "images: '$sizes'"
for i in 0 4; do
  corner=$(convert "$out[$i]" -format "%[fx:p{0,0}.a]" info:)
  middle=$(convert "$out[$i]" -format "%[fx:p{w/2,h/2}.a]" info:)
  [[ $corner == 0 && $middle == 1 ]] && ok "image $i: transparent corner, opaque middle" || fail "image $i: corner alpha $corner, middle $middle"
done
finish

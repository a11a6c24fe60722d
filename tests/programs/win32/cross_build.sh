#!/usr/bin/env bash
# cross_build.sh - builds yukiwari.scr and the check programs with mingw-w64 (or checks a prepared build).
. "$(dirname "$0")/common.sh"
need_cross
if [[ "${YK_PREPARED:-0}" == 1 ]]; then
  echo "using the prepared cross build $YK_WIN"
else
  cmake -S "$YK_SOURCE" -B "$YK_WIN" -DCMAKE_TOOLCHAIN_FILE="$YK_SOURCE/cmake/mingw-w64.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DYUKIWARI_CONTENT_BUILD_DIR="$YK_NATIVE" -DYUKIWARI_WIN32_TEST_PROGRAMS=ON \
    -DYUKIWARI_WERROR="${YK_WERROR:-OFF}" \
    >"$YK_STATE/cross-configure.log" 2>&1 || { cat "$YK_STATE/cross-configure.log"; exit 1; }
  grep "yukiwari.scr resources" "$YK_STATE/cross-configure.log"
  cmake --build "$YK_WIN" -j4 || exit 1
fi
for f in yukiwari.scr yukiwari_nopics.scr backend_check.exe dialog_probe.exe preview_host.exe; do
  [[ -f "$YK_WIN/$f" ]] || { echo "FAIL: $YK_WIN/$f is missing"; exit 1; }
done
ls -l "$YK_WIN/yukiwari.scr"
# The checks that look at pictures need some built in; a content build without them is noted there.
x86_64-w64-mingw32-windres -i "$YK_WIN/yukiwari.scr" -O rc 2>/dev/null | grep -c -E '^[0-9]+ "?GCP"?$' >"$YK_STATE/picture-count"
echo "pictures built in: $(cat "$YK_STATE/picture-count")"

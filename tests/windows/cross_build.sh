#!/usr/bin/env bash
# cross_build.sh - builds yukiwari.scr and the check programs with mingw-w64 (or checks a prepared build).
. "$(dirname "$0")/common.sh"
need_cross
if [[ "${YK_PREPARED:-0}" == 1 ]]; then
  echo "using the prepared cross build $YK_WIN"
else
  cmake -S "$YK_SOURCE" -B "$YK_WIN" -DCMAKE_TOOLCHAIN_FILE="$YK_SOURCE/cmake/mingw-w64.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DYUKIWARI_CONTENT_BUILD_DIR="$YK_NATIVE" -DYUKIWARI_WIN32_TEST_PROGRAMS=ON \
    >"$YK_STATE/cross-configure.log" 2>&1 || { cat "$YK_STATE/cross-configure.log"; exit 1; }
  grep "yukiwari.scr resources" "$YK_STATE/cross-configure.log"
  cmake --build "$YK_WIN" -j4 || exit 1
fi
for f in yukiwari.scr yukiwari_nopics.scr backend_check.exe dialog_probe.exe; do
  [[ -f "$YK_WIN/$f" ]] || { echo "FAIL: $YK_WIN/$f is missing"; exit 1; }
done
ls -l "$YK_WIN/yukiwari.scr"

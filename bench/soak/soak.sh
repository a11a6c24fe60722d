#!/usr/bin/env bash
# soak.sh - the built-in show rendered headless for a long run, watched for growth and leaks:
#   1. the normal build for TICKS callbacks (default 1,000,000) with frame hashes, resident memory sampled;
#   2. an AddressSanitizer/LeakSanitizer build for REDUCED callbacks (default 100,000): leak report at
#      exit, resident memory, and its frame hashes compared with the normal run's first REDUCED callbacks;
#   3. valgrind memcheck for VALGRIND callbacks (default 5,000; 0 skips it): errors and leaks.
# Figures go to build/soak/summary.txt (copy them into bench/soak/README.md).
#
#   bench/soak/soak.sh [TICKS] [REDUCED] [VALGRIND]
#
# The show runs on its built-in pictures; SOAK_STANDIN=1 runs it on the stand-in catalogue that
# soak_pictures writes (passed with --resources), for trees without the picture generator.
set -euo pipefail
cd "$(dirname "$0")/../.."
ticks=${1:-1000000}
reduced=${2:-100000}
vg=${3:-5000}
out=$PWD/build/soak
mkdir -p "$out"

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j4 --target yukiwari soak_pictures >/dev/null
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang -DYUKIWARI_SANITIZE=ON -DYUKIWARI_TESTS=OFF \
    -DYUKIWARI_BENCH=OFF -DYUKIWARI_SDL=OFF -DYUKIWARI_GTK=OFF >/dev/null
cmake --build build-asan -j4 --target yukiwari >/dev/null

resources=()
if [ "${SOAK_STANDIN:-0}" = 1 ]; then
    build/bench/soak/soak_pictures "$out/pictures" >/dev/null
    resources=(--resources "$out/pictures")
fi

# run TAG TICKS PROGRAM... : the render with its hashes in $out/TAG.hashes, VmRSS every 2 s (from 2 s on) in
# $out/TAG.rss ("seconds kB"), standard error in $out/TAG.err; prints "TAG rss_start_kB rss_end_kB
# rss_max_kB seconds status".
run() {
    local tag=$1 n=$2
    shift 2
    local t0=$SECONDS status=0
    "$@" --render --ticks "$n" --seed 1 --hashes "${resources[@]}" >"$out/$tag.hashes" 2>"$out/$tag.err" &
    local pid=$!
    : >"$out/$tag.rss"
    while sleep 2 && kill -0 "$pid" 2>/dev/null; do
        awk -v t=$((SECONDS - t0)) '/^VmRSS:/ {print t, $2}' "/proc/$pid/status" >>"$out/$tag.rss" 2>/dev/null || true
    done
    wait "$pid" || status=$?
    local first last max
    first=$(head -1 "$out/$tag.rss" | awk '{print $2}')
    last=$(tail -1 "$out/$tag.rss" | awk '{print $2}')
    max=$(awk 'm < $2 {m = $2} END {print m}' "$out/$tag.rss")
    echo "$tag rss_start_kB=${first:-?} rss_end_kB=${last:-?} rss_max_kB=${max:-?} seconds=$((SECONDS - t0)) status=$status"
}

# Drawn frames up to tick N of a hash file.
upto() { awk -v n="$2" '$1 == "frame" && $2 <= n' "$1"; }

{
    echo "soak $(date -u +%Y-%m-%dT%H:%M:%SZ) ticks=$ticks reduced=$reduced valgrind=$vg resources=${resources[*]:-builtin}"
    run normal "$ticks" build/yukiwari &
    normal_job=$!
    ASAN_OPTIONS=detect_leaks=1 run asan "$reduced" build-asan/yukiwari
    wait "$normal_job"
    echo "normal drawn_frames=$(grep -c '^frame' "$out/normal.hashes") distinct_back_hashes=$(awk '{print $3}' "$out/normal.hashes" | sort -u | wc -l) sha256=$(sha256sum <"$out/normal.hashes" | cut -c1-16)"
    if cmp -s <(upto "$out/normal.hashes" "$reduced") <(upto "$out/asan.hashes" "$reduced"); then
        echo "asan hashes: the same as the normal build's for ticks 1..$reduced ($(upto "$out/asan.hashes" "$reduced" | wc -l) drawn frames)"
    else
        echo "asan hashes: DIFFER from the normal build's"
    fi
    if grep -q 'LeakSanitizer\|AddressSanitizer\|runtime error' "$out/asan.err"; then
        echo "asan report:"; grep -E 'SUMMARY|ERROR|runtime error' "$out/asan.err" | head -20
    else
        echo "asan report: none (no leak, no error)"
    fi
    if [ "$vg" -gt 0 ]; then
        run valgrind "$vg" valgrind --error-exitcode=99 --leak-check=full --show-leak-kinds=definite,indirect,possible \
            build/yukiwari
        echo "valgrind: $(grep -E 'ERROR SUMMARY' "$out/valgrind.err" | sed 's/^==[0-9]*== //')"
        echo "valgrind: $(grep -E 'definitely lost|indirectly lost|possibly lost|still reachable|All heap blocks' "$out/valgrind.err" | sed 's/^==[0-9]*== *//' | tr '\n' ';')"
        if cmp -s <(upto "$out/normal.hashes" "$vg") <(upto "$out/valgrind.hashes" "$vg"); then
            echo "valgrind hashes: the same as the normal build's for ticks 1..$vg"
        else
            echo "valgrind hashes: DIFFER from the normal build's"
        fi
    fi
} | tee "$out/summary.txt"

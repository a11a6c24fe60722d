#!/usr/bin/env bash
# rate.sh - how fast a fuzz target runs and how far it gets from nothing: each target runs alone for a
# given time on an empty corpus with the options of options.sh; prints executions, executions per
# second, covered edges and features. Builds build-fuzz first, as campaign.sh does.
#
#   fuzz/rate.sh [SECONDS] [TARGET...]      (default 30 s; targets asm script settings loaders gcp bmp)
#
# Logs and corpora stay in build-fuzz/rate/<target>/. Targets run one after the other.
set -uo pipefail
cd "$(dirname "$0")/.."
root=$PWD
seconds=${1:-30}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(asm script settings loaders gcp bmp)
build=${YUKIWARI_FUZZ_BUILD:-$root/build-fuzz}
. "$root/fuzz/options.sh"

if [ -z "${YUKIWARI_FUZZ_BUILD:-}" ]; then
    cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang \
        -DYUKIWARI_FUZZ=ON -DYUKIWARI_TESTS=OFF -DYUKIWARI_BENCH=OFF -DYUKIWARI_SDL=OFF -DYUKIWARI_GTK=OFF >/dev/null
    cmake --build "$build" -j4 >/dev/null
fi

for t in "${targets[@]}"; do
    bin=$build/fuzz/fuzz_$t
    [ -x "$bin" ] || bin=$build/fuzz/$t/fuzz_$t
    [ -x "$bin" ] || { echo "$t: no fuzz_$t in $build/fuzz"; continue; }
    d=$build/rate/$t
    rm -rf "$d"
    mkdir -p "$d/corpus" "$d/artifacts"
    # shellcheck disable=SC2046
    (cd "$d" && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1 "$bin" -max_total_time="$seconds" \
        -rss_limit_mb=2048 -timeout=10 -print_final_stats=1 -artifact_prefix="$d/artifacts/" $(fuzz_options "$t") \
        "$d/corpus" >"$d/log" 2>&1)
    execs=$(grep -o 'stat::number_of_executed_units: [0-9]*' "$d/log" | awk '{print $2}' | tail -1)
    last=$(grep -E '^#[0-9]+.*cov: ' "$d/log" | tail -1)
    cov=$(echo "$last" | sed -n 's/.*cov: \([0-9]*\).*/\1/p')
    ft=$(echo "$last" | sed -n 's/.*ft: \([0-9]*\).*/\1/p')
    echo "$t seconds=$seconds execs=${execs:-?} per_second=$((${execs:-0} / seconds)) cov=${cov:-?} ft=${ft:-?}" \
         "corpus=$(ls "$d/corpus" | wc -l) findings=$(ls "$d/artifacts" | wc -l)"
done

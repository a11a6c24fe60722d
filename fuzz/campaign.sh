#!/usr/bin/env bash
# campaign.sh - builds the fuzz targets in build-fuzz, seeds their corpora from the project's own content
# and tests, and runs the targets in parallel for a given time each; a target that stops on a finding is
# started again with its corpus for the time left. Figures go to build-fuzz/campaign/summary.txt.
#
#   fuzz/campaign.sh [SECONDS] [TARGET...]      (default 1800 s; targets asm script settings loaders gcp bmp)
#
# Findings stay in build-fuzz/campaign/<target>/artifacts/. Minimise one with
#   build-fuzz/fuzz/fuzz_<target> -minimize_crash=1 -runs=10000 -exact_artifact_path=OUT ARTIFACT
# and save it under tests/fuzz/inputs/<target>/, where the regression tests pick it up.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
seconds=${1:-1800}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(asm script settings loaders gcp bmp)
build=${YUKIWARI_FUZZ_BUILD:-$root/build-fuzz}   # another build directory of the same kind, if set
work=$build/campaign
# shellcheck source=fuzz/options.sh
. "$root/fuzz/options.sh"

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang \
    -DYUKIWARI_FUZZ=ON -DYUKIWARI_TESTS=OFF -DYUKIWARI_BENCH=OFF -DYUKIWARI_SDL=OFF -DYUKIWARI_GTK=OFF >/dev/null
cmake --build "$build" -j4 >/dev/null

# One corpus file: a mode byte (or none) and a file's bytes.
put() {   # put DIR NAME MODEBYTE(hex or '') FILE
    local out="$1/$2"
    if [ -n "$3" ]; then printf "\\x$3" >"$out"; else : >"$out"; fi
    cat "$4" >>"$out"
}
text() {  # text DIR NAME MODEBYTE(hex or '') TEXT
    local out="$1/$2"
    if [ -n "$3" ]; then printf "\\x$3" >"$out"; else : >"$out"; fi
    printf '%s' "$4" >>"$out"
}
saved() {  # the saved inputs of a kind as seeds, but not the known hangs (they stop every start)
    [ -d "$root/tests/fuzz/inputs/$1" ] &&
        find "$root/tests/fuzz/inputs/$1" -type f ! -name '*.md' ! -name 'hang_*' ! -name 'timeout_*' || true
}

images=$work/images
mkdir -p "$images"
cp "$build/content/show.sc3" "$images/show.sc3"
for src in "$root"/fuzz/script/seeds/*.yks; do
    "$build/yukiwari-asm" "$src" -o "$images/$(basename "$src" .yks).sc3"
done

seed_asm() {
    local d=$1 n=0
    for src in "$root"/content/script/show.yks "$root"/fuzz/script/seeds/*.yks; do put "$d" "src_$(basename "$src")" 00 "$src"; done
    for img in "$images"/*.sc3; do put "$d" "img_$(basename "$img")" 01 "$img"; done
    for e in 'work[3] = work[work[7]]' 'x += -20 * (y - 3) % 7' 'flag[5] ?= random(10) << 2' \
             'peek(label(0), 4) ^= ~keyA | field(pointer, 8)' 'member[work[1]]--' 'farlabel(1, 3) >= undefined'; do
        text "$d" "expr_$((n += 1))" 02 "$e"
    done
    saved asm | while read -r f; do cp "$f" "$d/saved_$(basename "$f")"; done
}
seed_script() {
    local d=$1
    cp "$images"/*.sc3 "$d/"
    saved script | while read -r f; do cp "$f" "$d/saved_$(basename "$f")"; done
}
seed_settings() {
    local d=$1 n=0
    for s in '10130' '111500' '0011001' '000-7' '000 42' '00042abc' '201500' '1' '' '000999999999999' $'\t\n+17'; do
        text "$d" "s$((n += 1))" '' "$s"
    done
    printf '10130\0' >"$d/dialog_image"
    saved settings | while read -r f; do cp "$f" "$d/saved_$(basename "$f")"; done
}
seed_loaders() {
    local d=$1
    "$build/fuzz/loader_seeds" "$d"
    saved loaders | while read -r f; do cp "$f" "$d/saved_$(basename "$f")"; done
}

# The loader seeds without their mode byte: plain BMP and CPS files.
loader_files() {   # loader_files DIR EXT
    local tmp
    tmp=$(mktemp -d)
    "$build/fuzz/loader_seeds" "$tmp"
    for f in "$tmp"/*; do
        case "$(basename "$f")" in "$2"*) tail -c +2 "$f" >"$1/$(basename "$f")" ;; esac
    done
    rm -rf "$tmp"
}
seed_gcp() {   # mode 0: containers as stored (the loader's and the two smallest show pictures); 3: encoder round trips
    local d=$1
    loader_files "$d" cps
    for f in $(ls -S "$build"/content/pictures/*.cps | tail -2); do put "$d" "show_$(basename "$f")" 00 "$f"; done
    for f in "$d"/cps*; do put "$d" "$(basename "$f")_stored" 00 "$f"; rm "$f"; done
    text "$d" roundtrip_words 07 'abcdabcdabcdabcdxyzxyzxyz0123'
    text "$d" roundtrip_bytes 0b 'aaaaaaaaaaaaaaaaaaaaaaaaaaaaaabbbbbbbbbbbbbbbbbbbbbbbbcdcdcdcdcd'
    saved gcp | while read -r f; do cp "$f" "$d/saved_$(basename "$f")"; done
}
seed_bmp() {
    local d=$1
    loader_files "$d" bmp
    saved bmp | while read -r f; do cp "$f" "$d/saved_$(basename "$f")"; done
}

# Runs one target until its time is used up; returns the figures line for the summary.
run_target() {
    local t=$1 dir=$work/$1 start end left runs=0 bin=$build/fuzz/fuzz_$1
    [ -x "$bin" ] || bin=$build/fuzz/$1/fuzz_$1   # the picture targets build in their own folders
    [ -x "$bin" ] || { echo "$t: no fuzz_$t in $build/fuzz"; return 1; }
    rm -rf "$dir"
    mkdir -p "$dir/corpus" "$dir/artifacts"
    "seed_$t" "$dir/corpus"
    start=$(date +%s)
    end=$((start + seconds))
    while left=$((end - $(date +%s))); [ "$left" -gt 5 ]; do
        runs=$((runs + 1))
        (cd "$dir" && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
            "$bin" -max_total_time="$left" -jobs=1 -rss_limit_mb=2048 -timeout=10 $(fuzz_options "$t") \
            -print_final_stats=1 -artifact_prefix="$dir/artifacts/" "$dir/corpus" >/dev/null 2>&1) || true
        mv "$dir/fuzz-0.log" "$dir/run$runs.log" 2>/dev/null || true
    done
    local execs=0 cov=0 ft=0
    for log in "$dir"/run*.log; do
        local e
        e=$(grep -o 'stat::number_of_executed_units: [0-9]*' "$log" | awk '{print $2}' | tail -1)
        [ -n "$e" ] || e=$(grep -o '^#[0-9]*' "$log" | tail -1 | tr -d '#')
        execs=$((execs + ${e:-0}))
    done
    local last
    last=$(grep -h -E '^#[0-9]+.*cov: ' "$dir"/run*.log | tail -1)
    cov=$(echo "$last" | sed -n 's/.*cov: \([0-9]*\).*/\1/p')
    ft=$(echo "$last" | sed -n 's/.*ft: \([0-9]*\).*/\1/p')
    echo "$t seconds=$seconds starts=$runs execs=$execs cov=${cov:-?} ft=${ft:-?} corpus=$(ls "$dir/corpus" | wc -l) findings=$(ls "$dir/artifacts" | wc -l)"
}

mkdir -p "$work"
pids=()
for t in "${targets[@]}"; do
    run_target "$t" >"$work/$t.summary" &
    pids+=($!)
done
for p in "${pids[@]}"; do wait "$p"; done
for t in "${targets[@]}"; do cat "$work/$t.summary"; done | tee -a "$work/summary.txt"

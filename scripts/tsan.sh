#!/usr/bin/env bash
# tsan.sh - builds the lifecycle tests with ThreadSanitizer in build-tsan and runs them: the saver
# started and destroyed hundreds of times while a real clock thread ticks, and the lifecycle tests that
# use threads. Any ThreadSanitizer report fails the run (non-zero exit).
set -euo pipefail
cd "$(dirname "$0")/.."
# The build-time tools (assembler, picture generator) of a Release build, when there is one: drawing
# the pictures under ThreadSanitizer takes minutes and tests nothing of the saver.
tools=()
[[ -x build/yukiwari-picgen && -x build/yukiwari-asm ]] && tools=(-DYUKIWARI_HOST_TOOLS_DIR="$PWD/build")
cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DYUKIWARI_TSAN=ON -DYUKIWARI_BENCH=OFF -DYUKIWARI_WERROR=ON "${tools[@]}" \
    -DYUKIWARI_SDL=OFF -DYUKIWARI_GTK=OFF >/dev/null
cmake --build build-tsan -j"$(nproc)" --target tsan_tests host_tests >/dev/null
export TSAN_OPTIONS="halt_on_error=1 exitcode=66 second_deadlock_stack=1 ${TSAN_OPTIONS:-}"
build-tsan/tests/host/tsan_tests
# Death tests fork; run them in their own processes as gtest does, with TSan watching each.
build-tsan/tests/host/host_tests --gtest_filter='Lifecycle.*' --gtest_death_test_style=threadsafe
echo "tsan: no reports"

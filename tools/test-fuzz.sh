#!/usr/bin/env bash
# The hardening stage of ./test: the peak memory over hostile pictures, valgrind over the bitmap
# and clip tests and their malformed matrices, then a clang build with AddressSanitizer and
# UndefinedBehaviorSanitizer for the unit tests, the fuzzers (the bitmap loader for FUZZ_SECONDS, 60 by default;
# the voice clip decoder for two fifths of that, the whole game for a third) and the soak
# (SOAK_TICKS ticks, 100000 by default, and half as many in the accessible mode).
# Expects ./test's release build in build/ and the pictures in obr/.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/setup.sh
voranka_ensure_packages "${VORANKA_FUZZ_PACKAGES[@]}"
FUZZ_SECONDS=${FUZZ_SECONDS:-60}
SOAK_TICKS=${SOAK_TICKS:-100000}

echo "== Peak memory over hostile pictures"
# Under 600 MB, the stated ceiling; the program also holds the peak under one and a half times the
# catalogue's 256 MB budget, which a second copy of the pictures would pass.
build/tests/voranka_peak_memory 600

echo "== valgrind over the bitmap and clip decoders"
valgrind --quiet --error-exitcode=1 --track-origins=yes \
  build/tests/voranka_tests --gtest_brief=1 --gtest_filter='Bitmap.*:Clips.*'

echo "== Unit tests, fuzzers and soak (clang, sanitizers)"
voranka_fuzz_build
# The unit tests once more, under AddressSanitizer (with its leak checker) and
# UndefinedBehaviorSanitizer.
(cd build-fuzz && ASAN_OPTIONS=detect_leaks=1 ctest --output-on-failure -L unit -j"$(voranka_jobs)")
# The bitmap fuzzer's longest input. The seed writer keeps every bitmap seed within it (small
# versions of the pictures in obr/ among them), since a seed cut to it would lose its pixel data.
bitmap_max_len=16384
seeds=build-fuzz/seeds
rm -rf "$seeds"
build-fuzz/fuzz/voranka_fuzz_seeds "$seeds" "$bitmap_max_len" .
mkdir -p build-fuzz/corpus/bitmap build-fuzz/corpus/clip build-fuzz/corpus/game
# The bitmap fuzzer and then the clip decoder's on one core, the game's fuzzer and the soaks on the
# other. No single allocation of the clip decoder may pass 16 MiB: its decoder's memory is a fixed
# buffer, and a clip's samples stop at 30 s.
(cd build-fuzz && fuzz/voranka_fuzz_bitmap -max_len="$bitmap_max_len" \
  -max_total_time="$FUZZ_SECONDS" -print_final_stats=1 corpus/bitmap seeds/bitmap 2>&1 | grep -E '^(stat::number|stat::average)|ERROR|SUMMARY|DONE' &&
  fuzz/voranka_fuzz_clip -max_len="$bitmap_max_len" -max_total_time=$((FUZZ_SECONDS * 2 / 5)) \
  -malloc_limit_mb=16 -timeout=10 -print_final_stats=1 corpus/clip seeds/clip 2>&1 | grep -E '^(stat::number|stat::average)|ERROR|SUMMARY|DONE') &
decoders=$!
(cd build-fuzz && fuzz/voranka_fuzz_game -max_len=3000 -max_total_time=$((FUZZ_SECONDS / 3)) \
  -print_final_stats=1 corpus/game seeds/game 2>&1 | grep -E '^(stat::number|stat::average)|ERROR|SUMMARY|DONE|after')
build-fuzz/fuzz/voranka_soak "$SOAK_TICKS"
build-fuzz/fuzz/voranka_soak $((SOAK_TICKS / 2)) 2 --pristupne
wait "$decoders"

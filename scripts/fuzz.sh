#!/usr/bin/env bash
# Builds the fuzz targets as libFuzzer programs (clang, AddressSanitizer + UndefinedBehavior-
# Sanitizer) in build/fuzz and runs one of them for a while, one job at a time.
# Usage: scripts/fuzz.sh [TARGET] [SECONDS]
#   TARGET without the fuzz- prefix; default: all, one after another, each in one process.
#   Findings land in build/fuzz/findings/TARGET, new inputs in build/fuzz/corpus/TARGET; the
#   committed seed corpus in fuzz/corpus/TARGET is only read.
set -euo pipefail
cd "$(dirname "$0")/.."

target=${1:-all}
seconds=${2:-60}
build=build/fuzz
targets=(filter-stream pjl-header property-list strings-file nib credentials-text
         key-material-file settings-file compiled-ppd web-action)

if [ "$target" != all ] && [[ " ${targets[*]} " != *" $target "* ]]; then
  echo "unknown target $target; one of: ${targets[*]}" >&2
  exit 2
fi

scripts/setup.sh
# The whole project is instrumented for coverage, so that the fuzzer sees into the libraries.
# The AES tables are computed at compile time, past clang's default constexpr step limit.
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVQ_FUZZ=ON -DVQ_SANITIZE=ON -DVQ_BUILD_TESTS=OFF -DVQ_BUILD_BENCH=OFF \
  -DCMAKE_C_FLAGS=-fsanitize=fuzzer-no-link \
  "-DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link -fconstexpr-steps=100000000" >/dev/null

[ "$target" = all ] && run=("${targets[@]}") || run=("$target")
cmake --build "$build" -j 2 --target "${run[@]/#/fuzz-}"

for name in "${run[@]}"; do
  corpus=$build/corpus/$name
  findings=$build/findings/$name
  mkdir -p "$corpus" "$findings"
  echo "== fuzz-$name for ${seconds}s"
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    LSAN_OPTIONS=suppressions=$PWD/fuzz/libcups-leaks.supp \
    "$build/fuzz/fuzz-$name" -max_total_time="$seconds" -timeout=10 \
    -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$findings/" \
    "$corpus" "fuzz/corpus/$name"
done

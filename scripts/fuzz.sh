#!/usr/bin/env bash
# Builds the fuzz targets as libFuzzer programs (CMakePresets.json's `fuzz` preset: clang,
# AddressSanitizer + UndefinedBehaviorSanitizer, build/fuzz) and runs one of them for a while,
# one job at a time.
# Usage: scripts/fuzz.sh [TARGET] [SECONDS]
#   TARGET without the fuzz- prefix; default: all, one after another, each in one process.
#   The targets are those fuzz/CMakeLists.txt declares (the build's fuzz-* targets).
#   Findings land in build/fuzz/findings/TARGET, new inputs in build/fuzz/corpus/TARGET; the
#   committed seed corpus in fuzz/corpus/TARGET is only read.
set -euo pipefail
cd "$(dirname "$0")/.."

target=${1:-all}
seconds=${2:-60}
build=build/fuzz

scripts/setup.sh
cmake --preset fuzz >/dev/null

# The build's own list of targets: Ninja names each fuzz-NAME as a line "fuzz-NAME: phony".
mapfile -t targets < <(cmake --build --preset fuzz --target help |
                       sed -n 's/^fuzz-\([A-Za-z0-9-]*\): phony$/\1/p' | sort)
if [ ${#targets[@]} -eq 0 ]; then
  echo "the fuzz build declares no fuzz targets" >&2
  exit 2
fi
if [ "$target" != all ] && [[ " ${targets[*]} " != *" $target "* ]]; then
  echo "unknown target $target; one of: ${targets[*]}" >&2
  exit 2
fi

[ "$target" = all ] && run=("${targets[@]}") || run=("$target")
cmake --build --preset fuzz -j 2 --target "${run[@]/#/fuzz-}"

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

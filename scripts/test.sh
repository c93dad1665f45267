#!/usr/bin/env bash
# The whole test run: installs what is missing, checks formatting, then configures, builds and
# runs every test twice, once optimised with warnings as errors and once under
# AddressSanitizer + UndefinedBehaviorSanitizer; then the Printer Application's stress test under
# ThreadSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
scripts/format-check.sh

# The builds are CMakePresets.json's `release` and `asan` presets (build/release, build/asan);
# the asan test preset sets ASAN_OPTIONS=detect_leaks=1 and UBSAN_OPTIONS=print_stacktrace=1.
jobs=$(nproc)
run_build() {  # run_build PRESET
  cmake --preset "$1" >/dev/null
  cmake --build --preset "$1" -j "$jobs"
  ctest --preset "$1" -j "$jobs"
}

run_build release
run_build asan
# ThreadSanitizer: the Printer Application and its stress test only (the build preset's targets,
# the test preset's filter).
run_build tsan
echo "All tests passed."

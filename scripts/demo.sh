#!/usr/bin/env bash
# The driver's main job on built-in defaults: a sample PostScript job through VQFilter with the
# project's PPD and a few options, written to out/demo.prn; shows the stream's PJL header.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
cmake -S . -B build/demo -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVQ_BUILD_TESTS=OFF \
  -DVQ_BUILD_BENCH=OFF >/dev/null
cmake --build build/demo --target VQFilter

mkdir -p out
options="PrintModeT4410=Hold HoldLocT4410=Controller ColorConfig=None TextScreen=2Line"
options+=" ImageScreen=Stochastic VQSectionManagementT4410=True"
options+=" orvane.printers.T4410.sectionName=53616C6573"  # "Sales" as hex text
PPD=ppd/orvane-t4410.ppd build/demo/filter/VQFilter 1 "$(id -un)" "Sample job" 1 \
  "$options" scripts/demo/sample-job.ps >out/demo.prn

echo "Printer stream written to out/demo.prn ($(wc -c <out/demo.prn) bytes). Its PJL header:"
sed -n '1,/^@PJL ENTER LANGUAGE/p' out/demo.prn | cat -v

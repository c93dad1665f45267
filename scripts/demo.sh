#!/usr/bin/env bash
# The driver's main job on built-in defaults: a sample PostScript job through the print dialog
# host vqdialog, which loads the pane plug-ins, makes a few choices in them as a user would and
# prints the job through the filter's core (VQFilter's code, run by vqdialog-cups, the program
# vqdialog hands the commands that need libcups to) with the project's PPD, to out/demo.prn;
# shows the stream's PJL header.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
cmake -S . -B build/demo -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVQ_BUILD_TESTS=OFF \
  -DVQ_BUILD_BENCH=OFF >/dev/null
cmake --build build/demo --target vqdialog

mkdir -p out
build/demo/host/vqdialog --paper A4 --duplex long \
  --choose MediaType=Coated --choose Staple=2Left \
  --choose ColorConfig=None --choose TextScreen=2Line --choose ImageScreen=Stochastic \
  --title "Sample job" print scripts/demo/sample-job.ps -o out/demo.prn

echo "Printer stream written to out/demo.prn ($(wc -c <out/demo.prn) bytes). Its PJL header:"
sed -n '1,/^@PJL ENTER LANGUAGE/p' out/demo.prn | cat -v

#!/usr/bin/env bash
# Installs every Debian package the project needs to build, test and benchmark.
# Idempotent: when everything is already there it prints nothing and changes nothing.
set -euo pipefail

packages=(
  # build
  cmake ninja-build g++ pkg-config time
  libcups2-dev libicu-dev libpugixml-dev
  # the Printer Application: PAPPL, PAM for its administrators, ipptool; pdftops for the PDF
  # jobs of the Printer Application and of vqdialog print
  libpappl-dev libpam0g-dev poppler-utils cups-ipp-utils
  # the Printer Application's compressed images (zlib)
  zlib1g-dev
  # the web dialog: HTTP server and JSON
  libcpp-httplib-dev nlohmann-json3-dev
  # tests and benchmarks
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  libssl-dev python3-cryptography-vectors
  # Python's JSON reader, the oracle of vqdialog's JSON in the dialog tests
  python3
  clang-format
  # libFuzzer builds of the fuzz targets (scripts/fuzz.sh)
  clang libclang-rt-14-dev
  # a throw-away CUPS scheduler for end-to-end tests, with pstops
  cups-daemon cups-client cups-core-drivers cups-ppdc
  # PPDs of other printers, test data for the compiled-PPD library
  hp-ppd
  # the web dialog's browser tests: a headless browser driven through WebDriver, and node
  # for npm, which installs axe-core (the accessibility checker) from the npm registry
  chromium chromium-driver python3-selenium nodejs
  # Unicode's own normalisation test vectors, the oracle of the string layer's NFC tests
  unicode-data
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
# npm: Debian's own package, unless the nodejs installed already brings it.
command -v npm >/dev/null || missing+=(npm)
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "Installing: ${missing[*]}"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null

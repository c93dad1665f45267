#!/usr/bin/env bash
# Installs the T4410 driver into a CUPS system: VQFilter into CUPS's filter folder, the PPD into
# its model folder (where lpadmin -m and lpinfo -m find it), and the driver's credential job
# options into the scheduler's JobPrivateValues. Run as root on the CUPS host.
#
# Usage: scripts/install.sh [--filter FILE] [--destdir DIR] [--cupsd-conf FILE | --no-cupsd-conf]
#   --filter        the VQFilter to install (default: build it in build/install)
#   --destdir       stage everything under DIR instead of / (packaging, tests)
#   --cupsd-conf    the scheduler configuration to update (default: CUPS's cupsd.conf)
#   --no-cupsd-conf leave the scheduler configuration alone (add the names by hand, see
#                   docs/install.md)
set -euo pipefail
cd "$(dirname "$0")/.."

filter="" destdir="" cupsd_conf="" manage_conf=true
while [ $# -gt 0 ]; do
  case $1 in
    --filter) filter=$2; shift 2 ;;
    --destdir) destdir=$2; shift 2 ;;
    --cupsd-conf) cupsd_conf=$2; shift 2 ;;
    --no-cupsd-conf) manage_conf=false; shift ;;
    -h | --help) sed -n '2,13p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "$0: unknown argument $1 (see --help)" >&2; exit 2 ;;
  esac
done

# CUPS's folders as this system's CUPS was built with them (Debian's when cups-config is absent).
serverbin=/usr/lib/cups datadir=/usr/share/cups serverroot=/etc/cups
if command -v cups-config >/dev/null; then
  { read -r serverbin && read -r datadir && read -r serverroot; } \
    < <(cups-config --serverbin --datadir --serverroot)
fi
[ -n "$cupsd_conf" ] || cupsd_conf=$serverroot/cupsd.conf

if [ -z "$filter" ]; then
  cmake -S . -B build/install -G Ninja -DCMAKE_BUILD_TYPE=Release -DVQ_BUILD_TESTS=OFF \
    -DVQ_BUILD_BENCH=OFF >/dev/null
  cmake --build build/install --target VQFilter >/dev/null
  filter=build/install/filter/VQFilter
fi
[ -x "$filter" ] || { echo "$0: no filter program at $filter" >&2; exit 1; }

# cupsd runs only filters that root owns and nobody else can change.
owner=()
[ "$(id -u)" -eq 0 ] && owner=(-o root -g root)
install -D -m 0755 "${owner[@]}" "$filter" "$destdir$serverbin/filter/VQFilter"
install -D -m 0644 "${owner[@]}" ppd/orvane-t4410.ppd "$destdir$datadir/model/orvane/orvane-t4410.ppd"
echo "Installed $destdir$serverbin/filter/VQFilter"
echo "Installed $destdir$datadir/model/orvane/orvane-t4410.ppd"

if $manage_conf; then
  conf=$destdir$cupsd_conf
  if [ -f "$conf" ]; then
    before=$(cksum <"$conf")
    scripts/cups-private-values.sh "$conf"
    if [ "$before" != "$(cksum <"$conf")" ]; then
      echo "Updated JobPrivateValues in $conf"
      # A running scheduler reads its configuration again on restart.
      if [ -z "$destdir" ] && command -v systemctl >/dev/null && systemctl is-active -q cups 2>/dev/null; then
        systemctl restart cups && echo "Restarted cups"
      elif [ -z "$destdir" ]; then
        echo "Restart the CUPS scheduler for the change to take effect."
      fi
    fi
  else
    echo "No $conf: add the credential options to JobPrivateValues by hand (docs/install.md)." >&2
  fi
fi

cat <<'TEXT'

Add a queue for the printer, for example with its network address:
  lpadmin -p T4410 -E -v socket://PRINTER-ADDRESS:9100 -m orvane/orvane-t4410.ppd
TEXT

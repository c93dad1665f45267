#!/usr/bin/env bash
# Installs the T4410 driver into a CUPS system: VQFilter into CUPS's filter folder, the PPD into
# its model folder (where lpadmin -m and lpinfo -m find it), into the scheduler's cupsd.conf the
# driver's credential job options as JobPrivateValues and the T4410 queues' operation policy
# orvane-t4410, and vqdialog with its plug-ins and web page below a prefix (docs/install.md). Run
# as root on the CUPS host. --uninstall takes out what the install put in place, and nothing else.
#
# Usage: scripts/install.sh [--uninstall [--force]] [--build DIR] [--filter FILE] [--prefix DIR] [--destdir DIR] [--cupsd-conf FILE | --no-cupsd-conf]
#   --uninstall     remove the filter, the PPD, vqdialog and what the install added to cupsd.conf;
#                   stops, removing nothing, while queues still use the driver
#   --force         with --uninstall: remove it although queues still use the driver
#   --build         a build tree (already built) to install from (default: build build/install)
#   --filter        the VQFilter to install into CUPS (default: the build tree's)
#   --prefix        where vqdialog, its plug-ins and its web page go (default: /usr/local)
#   --destdir       stage everything under DIR instead of / (packaging, tests)
#   --cupsd-conf    the scheduler configuration to update (default: CUPS's cupsd.conf)
#   --no-cupsd-conf leave the scheduler configuration alone (add the names and the policy by
#                   hand, see docs/install.md)
set -euo pipefail
cd "$(dirname "$0")/.."

filter="" build="" prefix=/usr/local destdir="" cupsd_conf="" manage_conf=true uninstall=false
force=false
while [ $# -gt 0 ]; do
  case $1 in
    --uninstall) uninstall=true; shift ;;
    --force) force=true; shift ;;
    --build) build=$2; shift 2 ;;
    --filter) filter=$2; shift 2 ;;
    --prefix) prefix=$2; shift 2 ;;
    --destdir) destdir=$2; shift 2 ;;
    --cupsd-conf) cupsd_conf=$2; shift 2 ;;
    --no-cupsd-conf) manage_conf=false; shift ;;
    -h | --help) awk '/^# Usage:/ { on = 1 } on && !/^#/ { exit } on { sub(/^# ?/, ""); print }' "$0"; exit 0 ;;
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

# A running scheduler reads its configuration again on restart.
restart_cups() {
  if [ -z "$destdir" ] && command -v systemctl >/dev/null && systemctl is-active -q cups 2>/dev/null; then
    systemctl restart cups && echo "Restarted cups"
  elif [ -z "$destdir" ]; then
    echo "Restart the CUPS scheduler for the change to take effect."
  fi
}

filter_path=$destdir$serverbin/filter/VQFilter
ppd_path=$destdir$datadir/model/orvane/orvane-t4410.ppd
conf=$destdir$cupsd_conf
# The files that the dialog's install put below the prefix, one a line.
manifest=$destdir$prefix/share/orvane-t4410/installed-files

if $uninstall; then
  # Queues made with the driver keep a copy of its PPD, which names the filter.
  queues=$(grep -l 'VQFilter' "$destdir$serverroot"/ppd/*.ppd 2>/dev/null | sed 's|.*/||; s|\.ppd$||' || true)
  if [ -n "$queues" ]; then
    echo "These queues use the T4410 driver:" >&2
    printf '  %s\n' $queues >&2
    if ! $force; then
      echo "Nothing was removed: delete them first (lpadmin -x QUEUE), or run again with --force to remove the driver anyway (the queues then fail every job)." >&2
      exit 1
    fi
  fi
  for file in "$filter_path" "$ppd_path"; do
    if [ -e "$file" ]; then rm -f "$file" && echo "Removed $file"; fi
  done
  rmdir "$destdir$datadir/model/orvane" 2>/dev/null || true
  if [ -f "$manifest" ]; then
    # A file the install put below the prefix, and the driver's own folders it leaves empty.
    remove_below_prefix() {
      rm -f "$1"
      local dir
      dir=$(dirname "$1")
      while [[ $dir == "$destdir$prefix"/*orvane* ]] && rmdir "$dir" 2>/dev/null; do
        dir=$(dirname "$dir")
      done
    }
    while IFS= read -r file; do remove_below_prefix "$destdir$file"; done <"$manifest"
    remove_below_prefix "$manifest"
    echo "Removed vqdialog, its plug-ins and its web page from $destdir$prefix"
  fi
  if $manage_conf && [ -f "$conf" ]; then
    before=$(cksum <"$conf")
    scripts/cups-job-policy.sh --remove "$conf"
    scripts/cups-private-values.sh --remove "$conf"
    if [ "$before" != "$(cksum <"$conf")" ]; then
      echo "Removed the T4410 policy and private values from $conf"
      # Queues that still name the policy fall back to the default policy.
      printers=$destdir$serverroot/printers.conf
      if [ -r "$printers" ] && grep -q '^OpPolicy orvane-t4410$' "$printers"; then
        echo "Queues still naming the policy orvane-t4410 (set another with lpadmin -p QUEUE -o printer-op-policy=default):" >&2
        awk '/^<(Default)?Printer / { name = $2; sub(/>$/, "", name) } /^OpPolicy orvane-t4410$/ { print "  " name }' "$printers" >&2
      fi
      restart_cups
    fi
  fi
  exit 0
fi

# lpadmin -m and lpinfo -m ask the scheduler's driver helper for the PPDs; without it a queue
# cannot be made from the driver's model.
driverd=$serverbin/daemon/cups-driverd
if [ ! -x "$driverd" ]; then
  if [ -z "$destdir" ]; then
    echo "$0: $driverd is missing, so lpadmin -m would fail (\"Unable to run cups-driverd\"). Install CUPS's scheduler package first: apt-get install cups" >&2
    exit 1
  fi
  echo "Warning: $driverd is missing on this machine; the machine that gets these files needs CUPS's scheduler package (Debian: cups) for lpadmin -m." >&2
fi

if [ -z "$build" ]; then
  cmake -S . -B build/install -G Ninja -DCMAKE_BUILD_TYPE=Release -DVQ_BUILD_TESTS=OFF \
    -DVQ_BUILD_BENCH=OFF >/dev/null
  cmake --build build/install --target VQFilter vqdialog vq_pane_bundles >/dev/null
  build=build/install
fi
[ -n "$filter" ] || filter=$build/filter/VQFilter
[ -x "$filter" ] || { echo "$0: no filter program at $filter" >&2; exit 1; }
[ -x "$build/host/vqdialog" ] || { echo "$0: no vqdialog in $build (build it first)" >&2; exit 1; }

# cupsd runs only filters that root owns and nobody else can change.
owner=()
[ "$(id -u)" -eq 0 ] && owner=(-o root -g root)
install -D -m 0755 "${owner[@]}" "$filter" "$filter_path"
install -D -m 0644 "${owner[@]}" ppd/orvane-t4410.ppd "$ppd_path"
echo "Installed $filter_path"
echo "Installed $ppd_path"

# vqdialog finds its library, plug-ins, web page, PPD and filter below its own prefix. It is
# staged first, so that the list of its files is this install's own.
stage=$(mktemp -d)
trap 'rm -rf "$stage" "$stage.files"' EXIT
DESTDIR=$stage cmake --install "$build" --prefix "$prefix" >/dev/null
(cd "$stage" && find . ! -type d | sed 's|^\.||' | sort) >"$stage.files"
cp -a "$stage/." "$destdir/"
mkdir -p "$(dirname "$manifest")"
mv "$stage.files" "$manifest"
echo "Installed vqdialog with its plug-ins and web page below $destdir$prefix"

if $manage_conf; then
  if [ -f "$conf" ]; then
    before=$(cksum <"$conf")
    scripts/cups-job-policy.sh "$conf"
    scripts/cups-private-values.sh "$conf"
    if [ "$before" != "$(cksum <"$conf")" ]; then
      echo "Updated JobPrivateValues and the T4410 policy in $conf"
      restart_cups
    fi
  else
    echo "No $conf: add the credential options to JobPrivateValues and the T4410 policy by hand (docs/install.md)." >&2
  fi
fi
# At debug level the scheduler's log records each filter's options, a job-password in clear text.
if [ -f "$conf" ] && grep -qiE '^[[:space:]]*LogLevel[[:space:]]+(debug|debug2)[[:space:]]*$' "$conf"; then
  echo "Warning: $conf sets LogLevel debug: the error log then keeps every job's options, a job-password (PIN) in clear text among them; use warn or info in production." >&2
fi

cat <<'TEXT'

Add a queue for the printer, for example with its network address:
  lpadmin -p T4410 -E -v socket://PRINTER-ADDRESS:9100 -m orvane/orvane-t4410.ppd -o printer-op-policy=orvane-t4410
TEXT

#!/usr/bin/env bash
# Runs a throw-away CUPS scheduler in the foreground, everything in one folder: its own
# ServerRoot, ServerBin, spool, cache, state and logs; it listens only on 127.0.0.1:PORT and on
# the local socket DIR/cups.sock (where clients authenticate with their peer credentials), with
# no browsing and no web interface. Stop it with SIGTERM to its process id (this script ends by
# exec'ing cupsd, so its own pid is the scheduler's).
#
# Usage: scripts/cupsd-sandbox.sh --dir DIR --port PORT [--filter FILE]... [--backend FILE]...
#   --dir      a new or empty folder; made readable by the user that filters run as
#   --filter   a filter to offer besides the system's (copied into ServerBin/filter)
#   --backend  a backend to offer (copied into ServerBin/backend; the system's are not offered)
# Filters and backends run as user lp when the scheduler runs as root. ASAN_OPTIONS,
# UBSAN_OPTIONS, LSAN_OPTIONS and VQ_T4410_KEY_MATERIAL (the key-material file for the envelope
# of a job-password) are passed on to them when set.
set -euo pipefail

dir="" port="" filters=() backends=()
while [ $# -gt 0 ]; do
  case $1 in
    --dir) dir=$2; shift 2 ;;
    --port) port=$2; shift 2 ;;
    --filter) filters+=("$2"); shift 2 ;;
    --backend) backends+=("$2"); shift 2 ;;
    *) echo "$0: unknown argument $1" >&2; exit 2 ;;
  esac
done
if [ -z "$dir" ] || [ -z "$port" ]; then
  echo "usage: $0 --dir DIR --port PORT [--filter FILE]... [--backend FILE]..." >&2
  exit 2
fi
case $port in '' | *[!0-9]*) echo "$0: bad port $port" >&2; exit 2 ;; esac

here=$(cd "$(dirname "$0")" && pwd)
# The system's CUPS folders (Debian's), asked of cups-config only where they are elsewhere.
system_bin=/usr/lib/cups system_data=/usr/share/cups
if [ ! -x "$system_bin/daemon/cups-exec" ]; then
  system_bin=$(cups-config --serverbin) system_data=$(cups-config --datadir)
fi

mkdir -p "$dir"
dir=$(cd "$dir" && pwd)
umask 022
# Filters run as lp: every folder on the way to the copies must be searchable by it. The
# scheduler keeps job files in spool; filters write temporary files in spool/tmp.
mkdir -p "$dir"/{etc,bin/filter,bin/backend,spool/tmp,cache,state,log}
chmod 0755 "$dir" "$dir"/{etc,bin,bin/filter,bin/backend,cache,state,log}
chmod 0710 "$dir/spool"
chmod 1777 "$dir/spool/tmp"

# ServerBin: the system's helpers (cups-exec, pstops, ...) and the given filters and backends.
ln -sf "$system_bin"/filter/* "$dir/bin/filter/"
for entry in "$system_bin"/*; do
  case ${entry##*/} in filter | backend) ;; *) ln -sfn "$entry" "$dir/bin/${entry##*/}" ;; esac
done
for f in "${filters[@]}"; do cp "$f" "$dir/bin/filter/"; done
for f in "${backends[@]}"; do cp "$f" "$dir/bin/backend/"; done
chmod 0755 "$dir"/bin/filter/* "$dir"/bin/backend/* 2>/dev/null || true

run_as_root=false
[ "$(id -u)" -eq 0 ] && run_as_root=true
if $run_as_root; then
  chgrp lp "$dir/spool"
fi

{
  echo "ServerRoot $dir/etc"
  echo "ServerBin $dir/bin"
  echo "DataDir $system_data"
  echo "RequestRoot $dir/spool"
  echo "TempDir $dir/spool/tmp"
  echo "CacheDir $dir/cache"
  echo "StateDir $dir/state"
  echo "AccessLog $dir/log/access_log"
  echo "ErrorLog $dir/log/error_log"
  echo "PageLog $dir/log/page_log"
  echo "Printcap $dir/etc/printcap"
  echo "CreateSelfSignedCerts no"
  if $run_as_root; then
    echo "User lp"
    echo "Group lp"
    echo "SystemGroup root"
  fi
  for var in ASAN_OPTIONS UBSAN_OPTIONS LSAN_OPTIONS VQ_T4410_KEY_MATERIAL; do
    if [ -n "${!var:-}" ]; then echo "PassEnv $var"; fi
  done
} >"$dir/etc/cups-files.conf"

cat >"$dir/etc/cupsd.conf" <<CONF
LogLevel debug
MaxLogSize 0
Listen 127.0.0.1:$port
Listen $dir/cups.sock
Browsing No
BrowseLocalProtocols none
WebInterface No
DefaultAuthType None
ErrorPolicy abort-job
PreserveJobHistory Yes
PreserveJobFiles No
<Location />
  Order deny,allow
  Deny from all
  Allow from 127.0.0.1
</Location>
<Policy default>
  JobPrivateAccess default
  JobPrivateValues default
  SubscriptionPrivateAccess default
  SubscriptionPrivateValues default
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF
# The driver's credential options stay private, as on an installed system: the T4410 queues'
# policy (for queues that name it) and the private values of every policy.
"$here/cups-job-policy.sh" "$dir/etc/cupsd.conf"
"$here/cups-private-values.sh" "$dir/etc/cupsd.conf"

exec cupsd -f -c "$dir/etc/cupsd.conf" -s "$dir/etc/cups-files.conf"

#!/usr/bin/env bash
# Makes the T4410 driver's credential job options private in a cupsd.conf: adds them to the
# JobPrivateValues of every <Policy>, so that the scheduler shows them to nobody but the job's
# owner and administrators. Edits the file in place; running it again changes nothing.
#
# Usage: scripts/cups-private-values.sh CUPSD_CONF
set -euo pipefail

if [ $# -ne 1 ]; then
  echo "usage: $0 CUPSD_CONF" >&2
  exit 2
fi
conf=$1
[ -f "$conf" ] || { echo "$0: no such file: $conf" >&2; exit 1; }

# The options that carry names and encrypted passwords from the Security pane to the filter.
credentials="orvane.printers.T4410.secureKey orvane.printers.T4410.sectionKey"
credentials+=" orvane.printers.T4410.userKey orvane.printers.T4410.userName"
credentials+=" orvane.printers.T4410.sectionName"
# What the scheduler keeps private when a policy says "default" or says nothing.
defaults="job-name job-originating-host-name job-originating-user-name phone"

tmp=$(mktemp "$conf.XXXXXX")
trap 'rm -f "$tmp"' EXIT
awk -v creds="$credentials" -v defaults="$defaults" '
  # Appends to list every name of add that it lacks.
  function merge(list, add,    n, names, i, have) {
    n = split(list, names, " ")
    for (i = 1; i <= n; i++) have[names[i]] = 1
    n = split(add, names, " ")
    for (i = 1; i <= n; i++) if (!(names[i] in have)) list = list " " names[i]
    sub(/^ +/, "", list)
    return list
  }
  /^[ \t]*<Policy[ \t>]/ { in_policy = 1; seen = 0; print; indent = "  "; next }
  in_policy && /^[ \t]*JobPrivateValues([ \t]|$)/ {
    seen = 1
    match($0, /^[ \t]*/); lead = substr($0, 1, RLENGTH)
    values = $0; sub(/^[ \t]*JobPrivateValues[ \t]*/, "", values); sub(/[ \t]+$/, "", values)
    if (tolower(values) == "all") { print; next }  # already everything
    if (tolower(values) == "none" || values == "") values = ""
    else if (tolower(values) == "default") values = defaults
    print lead "JobPrivateValues " merge(values, creds)
    next
  }
  in_policy && /^[ \t]*<\/Policy>/ {
    # A policy without the directive keeps the defaults; add them with the credentials.
    if (!seen) print indent "JobPrivateValues " merge(defaults, creds)
    in_policy = 0; print; next
  }
  { print }
' "$conf" >"$tmp"
if cmp -s "$tmp" "$conf"; then exit 0; fi
chmod --reference="$conf" "$tmp" 2>/dev/null || true
chown --reference="$conf" "$tmp" 2>/dev/null || true
mv "$tmp" "$conf"
trap - EXIT

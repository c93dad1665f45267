#!/usr/bin/env bash
# Makes the T4410 driver's credential job options private in a cupsd.conf: adds them to the
# JobPrivateValues of every <Policy>, so that the scheduler shows them to nobody but the job's
# owner and administrators. Each line it changes is preceded by a comment that keeps the line as
# it was, so that --remove can put it back. Edits the file in place; running it again changes
# nothing.
#
# Usage: scripts/cups-private-values.sh [--remove] CUPSD_CONF
#   --remove  take the names out again where this script put them in, restoring those lines
set -euo pipefail

remove=false
if [ "${1:-}" = --remove ]; then
  remove=true
  shift
fi
if [ $# -ne 1 ]; then
  echo "usage: $0 [--remove] CUPSD_CONF" >&2
  exit 2
fi
conf=$1
[ -f "$conf" ] || { echo "$0: no such file: $conf" >&2; exit 1; }

# shellcheck source=scripts/cups-credential-options.sh
source "$(dirname "$0")/cups-credential-options.sh"
# What the scheduler keeps private when a policy says "default" or says nothing.
defaults="job-name job-originating-host-name job-originating-user-name phone"

tmp=$(mktemp "$conf.XXXXXX")
trap 'rm -f "$tmp"' EXIT
awk -v creds="$credentials" -v defaults="$defaults" -v remove="$remove" '
  # Appends to list every name of add that it lacks.
  function merge(list, add,    n, names, i, have) {
    n = split(list, names, " ")
    for (i = 1; i <= n; i++) have[names[i]] = 1
    n = split(add, names, " ")
    for (i = 1; i <= n; i++) if (!(names[i] in have)) list = list " " names[i]
    sub(/^ +/, "", list)
    return list
  }
  # The names of list that drop does not have.
  function without(list, drop,    n, names, i, gone, kept) {
    n = split(drop, names, " ")
    for (i = 1; i <= n; i++) gone[names[i]] = 1
    n = split(list, names, " ")
    kept = ""
    for (i = 1; i <= n; i++) if (!(names[i] in gone)) kept = kept " " names[i]
    sub(/^ +/, "", kept)
    return kept
  }
  # The value of a JobPrivateValues line, blanks trimmed.
  function value_of(line) {
    sub(/^[ \t]*JobPrivateValues[ \t]*/, "", line); sub(/[ \t]+$/, "", line)
    return line
  }
  # The list a value stands for, with the credentials added.
  function with_credentials(values) {
    if (tolower(values) == "all") return values
    if (tolower(values) == "none" || values == "") values = ""
    else if (tolower(values) == "default") values = defaults
    return merge(values, creds)
  }
  /^[ \t]*<Policy[ \t>]/ { in_policy = 1; seen = 0; marker = ""; print; indent = "  "; next }
  in_policy && /^[ \t]*# orvane-t4410: (was|added)/ {
    marker = $0; sub(/^[ \t]*# orvane-t4410: /, "", marker)
    marker_line = $0
    next
  }
  in_policy && /^[ \t]*JobPrivateValues([ \t]|$)/ {
    seen = 1
    match($0, /^[ \t]*/); lead = substr($0, 1, RLENGTH)
    values = value_of($0)
    if (remove == "true") {
      if (marker == "added") {
        if (values != with_credentials("default")) {
          rest = without(values, creds)
          if (rest != "") print lead "JobPrivateValues " rest
        }
      } else if (marker ~ /^was /) {
        original = substr(marker, 5)
        if (values == with_credentials(value_of(original))) print lead original
        else print lead "JobPrivateValues " without(values, creds)
      } else {
        print  # not put there by this script
      }
      marker = ""
      next
    }
    updated = with_credentials(values)
    if (marker != "") print marker_line  # the line as it was before the first change
    if (updated == values) { print; marker = ""; next }
    if (marker == "") print lead "# orvane-t4410: was JobPrivateValues " values
    print lead "JobPrivateValues " updated
    marker = ""
    next
  }
  in_policy && /^[ \t]*<\/Policy>/ {
    # A policy without the directive keeps the defaults; add them with the credentials.
    if (!seen && remove != "true") {
      print indent "# orvane-t4410: added"
      print indent "JobPrivateValues " with_credentials("default")
    }
    in_policy = 0; print; next
  }
  {
    if (marker != "") { print marker_line; marker = "" }  # a marker whose line has gone
    print
  }
' "$conf" >"$tmp"
if cmp -s "$tmp" "$conf"; then exit 0; fi
chmod --reference="$conf" "$tmp" 2>/dev/null || true
chown --reference="$conf" "$tmp" 2>/dev/null || true
mv "$tmp" "$conf"
trap - EXIT

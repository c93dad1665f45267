#!/usr/bin/env bash
# Keeps the T4410 driver's credential job options from users who name the job's owner in their
# requests: adds to a cupsd.conf the operation policy orvane-t4410 for the T4410's queues, and
# to the scheduler's default policy a rule for listing the jobs of all printers. Both make the
# scheduler authenticate whoever reads job attributes, so that it decides what is private by the
# authenticated user instead of the requesting-user-name the client sends. Clients on the local
# socket authenticate without a password, with their peer credentials. Everything added lies
# between "# orvane-t4410: begin" and "# orvane-t4410: end" lines, which --remove takes out.
# Edits the file in place; running it again changes nothing.
#
# Usage: scripts/cups-job-policy.sh [--remove] CUPSD_CONF
#   --remove  take out what this script added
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

# Reading job attributes needs an authenticated user. Basic rather than Default: a scheduler
# whose DefaultAuthType is None would otherwise take the requesting user's word again. The
# local socket offers peer credentials besides Basic.
authenticated=$(cat <<'TEXT'
    AuthType Basic
    Require valid-user
    Order deny,allow
TEXT
)

# The rule inside the default policy: Get-Jobs for all printers is checked against that policy
# whatever the queues' own policies say.
listing=$(cat <<TEXT
  # orvane-t4410: begin (listing the jobs of every printer needs an authenticated user)
  <Limit Get-Jobs>
$authenticated
  </Limit>
  # orvane-t4410: end
TEXT
)

# The T4410 queues' policy: the standard rules, with job attributes read only by authenticated
# users and the credential options private to the job's owner and administrators.
policy=$(cat <<TEXT
# orvane-t4410: begin (the T4410 queues' policy: lpadmin -p QUEUE -o printer-op-policy=orvane-t4410)
<Policy orvane-t4410>
  JobPrivateAccess default
  JobPrivateValues job-name job-originating-host-name job-originating-user-name phone $credentials
  SubscriptionPrivateAccess default
  SubscriptionPrivateValues default
  <Limit Get-Job-Attributes Get-Jobs>
$authenticated
  </Limit>
  <Limit Create-Job Print-Job Print-URI Validate-Job>
    Order deny,allow
  </Limit>
  <Limit Send-Document Send-URI Hold-Job Release-Job Restart-Job Purge-Jobs Set-Job-Attributes Create-Job-Subscription Renew-Subscription Cancel-Subscription Get-Notifications Reprocess-Job Cancel-Current-Job Suspend-Current-Job Resume-Job Cancel-My-Jobs Close-Job CUPS-Move-Job>
    Require user @OWNER @SYSTEM
    Order deny,allow
  </Limit>
  <Limit CUPS-Get-Document>
    AuthType Default
    Require user @OWNER @SYSTEM
    Order deny,allow
  </Limit>
  <Limit CUPS-Add-Modify-Printer CUPS-Delete-Printer CUPS-Add-Modify-Class CUPS-Delete-Class CUPS-Set-Default CUPS-Get-Devices>
    AuthType Default
    Require user @SYSTEM
    Order deny,allow
  </Limit>
  <Limit Pause-Printer Resume-Printer Enable-Printer Disable-Printer Pause-Printer-After-Current-Job Hold-New-Jobs Release-Held-New-Jobs Deactivate-Printer Activate-Printer Restart-Printer Shutdown-Printer Startup-Printer Promote-Job Schedule-Job-After Cancel-Jobs CUPS-Accept-Jobs CUPS-Reject-Jobs>
    AuthType Default
    Require user @SYSTEM
    Order deny,allow
  </Limit>
  <Limit Cancel-Job CUPS-Authenticate-Job>
    Require user @OWNER @SYSTEM
    Order deny,allow
  </Limit>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
# orvane-t4410: end
TEXT
)

tmp=$(mktemp "$conf.XXXXXX")
trap 'rm -f "$tmp"' EXIT
# First take out whatever an earlier run added, then add it afresh unless removing.
awk -v remove="$remove" -v listing="$listing" -v policy="$policy" '
  BEGIN { default_policy = "default" }
  /^[ \t]*# orvane-t4410: begin/ { skipping = 1; next }
  skipping { if ($0 ~ /^[ \t]*# orvane-t4410: end/) skipping = 0; next }
  { lines[++n] = $0 }
  tolower($1) == "defaultpolicy" && NF >= 2 { default_policy = $2 }
  END {
    for (i = 1; i <= n; i++) {
      print lines[i]
      if (remove != "true" && lines[i] ~ ("^[ \t]*<Policy[ \t]+" default_policy "[ \t]*>")) {
        print listing
      }
    }
    if (remove != "true") print policy
  }
' "$conf" >"$tmp"
if cmp -s "$tmp" "$conf"; then exit 0; fi
chmod --reference="$conf" "$tmp" 2>/dev/null || true
chown --reference="$conf" "$tmp" 2>/dev/null || true
mv "$tmp" "$conf"
trap - EXIT

# The job options that carry names and encrypted passwords from the Security pane to the filter,
# and the standard job attributes that the filter takes in their place: the held job's PIN (in
# clear text), the account and the accounting user. Read from the one table of them,
# security-pane/security-fields.table (the rows whose kinds say private), in its order. Sourced by
# the scripts that keep them private.
# shellcheck shell=bash
credentials=""
while IFS='|' read -r option kinds _; do
  case $option in '' | '#'*) continue ;; esac
  case " $kinds " in *" private "*) credentials+="${credentials:+ }$option" ;; esac
done <"$(dirname "${BASH_SOURCE[0]}")/../security-pane/security-fields.table"

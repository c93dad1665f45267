# The job options that carry names and encrypted passwords from the Security pane to the filter,
# and the standard job attributes that the filter takes in their place: the held job's PIN (in
# clear text), the account and the accounting user. Sourced by the scripts that keep them private.
# shellcheck shell=bash
credentials="orvane.printers.T4410.secureKey orvane.printers.T4410.sectionKey"
credentials+=" orvane.printers.T4410.userKey orvane.printers.T4410.userName"
credentials+=" orvane.printers.T4410.sectionName"
credentials+=" job-password job-account-id job-accounting-user-id"

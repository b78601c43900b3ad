#!/usr/bin/env bash
# Runs a Windows program under Wine for ctest (the cross build's test emulator). Under load Wine now
# and then loses a starting process's link to its server ("wine client error:0: recvmsg: Connection
# reset by peer") before the program has run a line; that start is tried again, at most twice more.
# Every other outcome, failures included, is the program's own and passes through unchanged.
errors=$(mktemp)
trap 'rm -f "$errors"' EXIT
for attempt in 1 2 3; do
  wine "$@" 2>"$errors"
  status=$?
  cat "$errors" >&2
  if [ "$status" -eq 0 ] || ! grep -q '^wine client error' "$errors"; then
    exit "$status"
  fi
  echo "wine_run.sh: Wine lost the program's start (attempt $attempt); starting it again" >&2
done
exit "$status"

#!/usr/bin/env bash
# Runs a Windows program under Wine for ctest (the cross build's test emulator). Under load Wine now
# and then loses a starting process before the program has run a line: either its link to its server
# ("wine client error:0: recvmsg: Connection reset by peer"), or silently, a failure in a few
# hundredths of a second with no output at all, where every test program prints its first line as
# it starts. Such a start is tried again, at most twice more. Every other outcome, failures
# included, is the program's own and passes through unchanged.
errors=$(mktemp)
output=$(mktemp)
trap 'rm -f "$errors" "$output"' EXIT
for attempt in 1 2 3; do
  wine "$@" 2>"$errors" | tee "$output"
  status=${PIPESTATUS[0]}
  cat "$errors" >&2
  if [ "$status" -eq 0 ]; then exit 0; fi
  if ! grep -q '^wine client error' "$errors" && { [ -s "$output" ] || [ -s "$errors" ]; }; then
    exit "$status"
  fi
  echo "wine_run.sh: Wine lost the program's start (attempt $attempt); starting it again" >&2
done
exit "$status"

#!/usr/bin/env bash
# Starts the program with the argument given and checks that it writes exactly
# the usage line to standard output and exits with status 0.
set -u
program=$1
argument=$2
expected='Use "-o" or "--offline" parameter for switch to off-line mode.'
output=$("$program" "$argument" 2>/dev/null)
status=$?
if [ "$status" -ne 0 ]; then
  echo "exit status $status, expected 0"
  exit 1
fi
if [ "$output" != "$expected" ]; then
  printf 'standard output was:\n%s\n' "$output"
  exit 1
fi
echo "usage line written, exit status 0"

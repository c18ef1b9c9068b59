#!/usr/bin/env bash
# Runs the game binary headless on a script that must fail: the exit status must be 1 and the output must
# name the failing line. Usage: expect-failure.sh LONGSHOT SCRIPT PATTERN
set -u
longshot=$1 script=$2 pattern=$3
# LONGSHOT_EMULATOR (qemu-user in a cross build) runs the binary when it is for another processor.
read -ra emulator <<< "${LONGSHOT_EMULATOR:-}"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
"${emulator[@]}" "$longshot" --headless --data-dir "$data" --script "$script" >"$data/out" 2>&1
status=$?
if [[ $status -ne 1 ]]; then echo "expected exit status 1, got $status"; cat "$data/out"; exit 1; fi
if ! grep -qF -- "$pattern" "$data/out"; then echo "expected \"$pattern\" in:"; cat "$data/out"; exit 1; fi
echo "$(basename "$script") failed as expected: $pattern"

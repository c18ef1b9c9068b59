#!/usr/bin/env bash
# Runs the game binary headless on a script with a fresh data folder and checks that every line of the
# expectation file (a grep pattern) matches the printed line at the same position.
# Usage: run-script.sh LONGSHOT SCRIPT EXPECTED
set -u
longshot=$1 script=$2 expected=$3
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
out=$("$longshot" --headless --data-dir "$data" --clock "2026-12-22 18:00:00" --script "$script" 2>"$data/stderr")
status=$?
if [[ $status -ne 0 ]]; then
  echo "longshot exited with $status"; grep -v '^\[debug\]' "$data/stderr"; exit 1
fi
mapfile -t got <<< "$out"
mapfile -t want < "$expected"
if [[ ${#got[@]} -ne ${#want[@]} ]]; then
  echo "expected ${#want[@]} lines, got ${#got[@]}:"; printf '%s\n' "$out"; exit 1
fi
for i in "${!want[@]}"; do
  if ! grep -qE -- "${want[$i]}" <<< "${got[$i]}"; then
    echo "line $((i + 1)): expected /${want[$i]}/, got: ${got[$i]}"; exit 1
  fi
done
echo "1 passed, 0 failed"

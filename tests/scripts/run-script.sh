#!/usr/bin/env bash
# Runs the game binary headless on a script with a fresh data folder and checks that every line of the
# expectation file (a grep pattern) matches the printed line at the same position. A script line that says
# exactly "restart" ends one run of the game and starts the next on the same data folder.
# Usage: run-script.sh LONGSHOT SCRIPT EXPECTED
set -u
longshot=$1 script=$2 expected=$3
# LONGSHOT_EMULATOR (qemu-user in a cross build) runs the binary when it is for another processor.
read -ra emulator <<< "${LONGSHOT_EMULATOR:-}"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
mkdir -p "$data/runs"
runs=0
while IFS= read -r line || [[ -n "$line" ]]; do
  if [[ "$line" == "restart" ]]; then runs=$((runs + 1)); continue; fi
  printf '%s\n' "$line" >> "$data/runs/$runs.txt"
done < "$script"
out=""
for ((run = 0; run <= runs; run++)); do
  part=$("${emulator[@]}" "$longshot" --headless --data-dir "$data/store" --clock "2026-12-22 18:00:00" --script "$data/runs/$run.txt" \
         2>"$data/stderr")
  status=$?
  if [[ $status -ne 0 ]]; then
    echo "run $((run + 1)) of $(basename "$script"): longshot exited with $status"; grep -v '^\[debug\]' "$data/stderr"; exit 1
  fi
  out+="${out:+$'\n'}$part"
done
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
echo "$(basename "$script"): $((runs + 1)) run(s), ${#want[@]} printed lines matched"

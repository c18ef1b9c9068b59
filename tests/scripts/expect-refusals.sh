#!/usr/bin/env bash
# Plays every row of a refusal table through the game binary and checks that the run ends with the row's exit
# status and says the row's message, never aborts or hangs, prints only valid UTF-8 and never touches the
# player's own data folder. Usage: expect-refusals.sh LONGSHOT TABLE
#
# A row is "STATUS | MESSAGE | ARGUMENTS | SCRIPT". The run is headless on a fresh data folder and on SCRIPT,
# written as a printf format (\n, \xHH, and %Ns for N blanks), followed by ARGUMENTS, which are split as a shell
# splits them and may name another --data-dir or --script; DATA stands for the row's own scratch folder, which
# holds a plain file DATA/a-file. MESSAGE must appear in what the run printed or logged.
set -u
longshot=$1 table=$2
# LONGSHOT_EMULATOR (qemu-user in a cross build) runs the binary when it is for another processor.
read -ra emulator <<< "${LONGSHOT_EMULATOR:-}"
failed=0 rows=0
while IFS= read -r row || [[ -n "$row" ]]; do
  [[ -z "${row// }" || "$row" == \#* ]] && continue
  IFS='|' read -r want message arguments script <<< "$row"
  want=${want// /} message=${message# } message=${message% } arguments=${arguments# } script=${script# }
  rows=$((rows + 1))
  data=$(mktemp -d)
  : > "$data/a-file"
  eval "args=(${arguments//DATA/$data})"
  # shellcheck disable=SC2059  # the script is a format on purpose
  printf -- "$script\n" > "$data/script.txt"
  # The player's own folder is the scratch folder's: nothing may ever be written there.
  HOME="$data/home" XDG_DATA_HOME="$data/xdg" timeout 60 "${emulator[@]}" "$longshot" --headless \
    --data-dir "$data/store" --script "$data/script.txt" "${args[@]}" >"$data/out" 2>"$data/err"
  status=$?
  problem=""
  if [[ $status -ne $want ]]; then problem="exit status $status, not $want"
  elif ! grep -qF -- "$message" "$data/out" "$data/err"; then problem="no \"$message\""
  elif ! iconv -f UTF-8 -t UTF-8 "$data/out" >/dev/null 2>&1; then problem="printed text that is not UTF-8"
  elif [[ -e "$data/xdg/longshot" || -e "$data/home/.local/share/longshot" ]]; then problem="wrote the player's own folder"
  fi
  if [[ -n "$problem" ]]; then
    failed=$((failed + 1))
    echo "FAILED: $row"
    echo "  $problem; the run said:"
    grep -v '^\[debug\]' "$data/out" "$data/err" | tail -n 5 | cut -c1-300 | sed 's/^/    /'
  fi
  rm -rf "$data"
done < "$table"
if [[ $rows -eq 0 ]]; then echo "no rows in $table"; exit 1; fi
echo "$((rows - failed)) of $rows refusals as expected"
[[ $failed -eq 0 ]]

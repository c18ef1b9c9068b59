#!/usr/bin/env bash
# One mission in a fresh process and in another process after other play, both with the same seed: the
# autoplayer's lines (outcome, seconds, shots) must be equal. Usage: same-play.sh LONGSHOT
set -u
longshot=$1
# LONGSHOT_EMULATOR (qemu-user in a cross build) runs the binary when it is for another processor.
read -ra emulator <<< "${LONGSHOT_EMULATOR:-}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mission=$'load MainMenu\ncall MainScripts LevelsManager.ChangeMissionGroup 1\ncall MainScripts LevelsManager.NextMission\n'
mission+=$'load PlayScene\nframes 2\nautoplay 240\n'
before=$'load PlayScene\nframes 2\nautoplay 240\nload MainMenu\nwait 5\n'
before+=$'call MainScripts LevelsManager.ChangeMissionGroup 1\nload PlayScene\nframes 2\nautoplay 20\n'
play() {  # play NAME SCRIPT: the last printed line of a run with a data folder of its own
  printf 'wait-scene MainMenu 10\n%s' "$2" > "$work/$1.txt"
  "${emulator[@]}" "$longshot" --headless --seed 5 --data-dir "$work/$1" --clock "2026-12-22 18:00:00" --script "$work/$1.txt" \
    >"$work/$1.out" 2>"$work/$1.err" || { echo "$1: longshot exited with $?"; grep -v '^\[debug\]' "$work/$1.err"; exit 1; }
  tail -n 1 "$work/$1.out"
}
fresh=$(play fresh "$mission")
later=$(play later "$before$mission")
if [[ "$fresh" != *'"autoplay"'* ]]; then echo "no autoplay line: $fresh"; exit 1; fi
if [[ "$fresh" != "$later" ]]; then echo "fresh process: $fresh"; echo "after other play: $later"; exit 1; fi
echo "the same play in a fresh process and after other play: $fresh"

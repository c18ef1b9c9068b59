#!/usr/bin/env bash
# Every committed file an asset tool writes (the person, the rifles, the small models and pictures, the cities'
# navigation and batch bakes) is byte for byte what the tool writes now, on this processor: run in a cross build
# (through LONGSHOT_EMULATOR) it shows the tools write the same bytes on arm64 as on x86-64.
# Usage: tools-write-the-committed-files.sh BUILD_DIR SOURCE_DIR
set -u
build=$1 source=$2
read -ra emulator <<< "${LONGSHOT_EMULATOR:-}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$source/assets" "$work/assets"
a="$work/assets"
run() {
  local tool=$1; shift
  [[ -x "$build/$tool" ]] || { echo "$tool is always built but is missing from $build"; exit 1; }
  "${emulator[@]}" "$build/$tool" "$@" > "$work/$tool.log" 2>&1 || { echo "$tool failed:"; cat "$work/$tool.log"; exit 1; }
}
run longshot-persongen "$a"
run longshot-riflegen "$a"
run longshot-modelgen "$a/Models" "$a/Resources/Gameplay"
run longshot-navbake "$a"
run longshot-batchbake "$a"
mapfile -d '' committed < <(git -C "$source" ls-files -z assets)
[[ ${#committed[@]} -gt 0 ]] || { echo "no committed assets listed by git in $source"; exit 1; }
changed=()
for f in "${committed[@]}"; do cmp -s "$source/$f" "$work/$f" || changed+=("$f"); done
if [[ ${#changed[@]} -gt 0 ]]; then
  echo "the tools write other bytes than these committed files (run the tool its folder's README names, and commit):"
  printf '  %s\n' "${changed[@]}"
  exit 1
fi
echo "the asset tools ran over ${#committed[@]} committed files and changed none"

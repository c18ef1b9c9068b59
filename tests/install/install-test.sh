#!/usr/bin/env bash
# Installs the build into a temporary prefix and plays the installed game headless from another folder: it
# must reach the main menu on the installed assets alone (beside itself, from LONGSHOT_ASSETS, from --assets)
# and fail plainly when it has none.
# Usage: install-test.sh BUILD_DIR
set -u
build=$1
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
fail() { echo "install test: $*"; exit 1; }
# LONGSHOT_EMULATOR (qemu-user in a cross build) runs the installed binary when it is for another processor.
read -ra emulator <<< "${LONGSHOT_EMULATOR:-}"

cmake --install "$build" --prefix "$root/prefix" > "$root/install.log" 2>&1 || { cat "$root/install.log"; fail "cmake --install failed"; }
game="$root/prefix/bin/longshot"
share="$root/prefix/share"
[[ -x "$game" ]] || fail "no installed binary at $game"
for f in longshot/Scenes/MainMenu.json longshot/Resources/languages.json longshot/Models/crate.glb \
         longshot/Sounds/theme.ogg longshot/Fonts/DejaVuSans.ttf longshot/Fonts/DejaVuSans-Bold.ttf \
         applications/longshot.desktop icons/hicolor/scalable/apps/longshot.svg; do
  [[ -s "$share/$f" ]] || fail "$f was not installed"
done
# Shipped lean: the binary without symbols, the sounds as Ogg Vorbis alone.
if readelf -S "$game" | grep -q '\.symtab'; then fail "the installed binary is not stripped"; fi
wavs=$(find "$share/longshot" -name '*.wav')
[[ -z "$wavs" ]] || fail "WAV sounds were installed: $wavs"
grep -q '^Exec=longshot$' "$share/applications/longshot.desktop" || fail "the desktop entry does not start longshot"

mkdir -p "$root/elsewhere"
script=$'wait-scene MainMenu 5\nprint state\nprint audio'
# Runs the installed game from a folder that has nothing of the game in it; prints its output.
play() {
  (cd "$root/elsewhere" && "$@" --headless --data-dir "$root/data" --script - <<< "$script" 2> "$root/err.log")
}
check_menu() {
  local how=$1 out=$2
  grep -q '"scene":"MainMenu"' <<< "$out" || { cat "$root/err.log"; fail "$how: the main menu was not reached: $out"; }
  grep -q '"Sounds/theme.wav"' <<< "$out" || { cat "$root/err.log"; fail "$how: the theme does not play: $out"; }
}

out=$(play "${emulator[@]}" "$game") || { cat "$root/err.log"; fail "beside itself: exit status $?"; }
check_menu "beside itself" "$out"

# In a window (SDL's offscreen driver) the menu is drawn with the installed fonts and textures: nothing is missing.
(cd "$root/elsewhere" && SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "${emulator[@]}" "$game" --data-dir "$root/data" \
   --script - <<< $'wait-scene MainMenu 5\nframes 3' > /dev/null 2> "$root/err.log") \
  || { cat "$root/err.log"; fail "the installed game in a window: exit status $?"; }
if grep -E "cannot read|not found|\[error\]" "$root/err.log"; then fail "the installed game in a window misses files"; fi

# Moved away from the binary: found where LONGSHOT_ASSETS or --assets says, and nowhere else.
mv "$share/longshot" "$root/moved-assets"
if play "${emulator[@]}" "$game" > /dev/null; then fail "with no assets anywhere the game must fail"; fi
grep -q "LONGSHOT_ASSETS" "$root/err.log" || fail "with no assets the log must say how to name them: $(cat "$root/err.log")"
out=$(LONGSHOT_ASSETS="$root/moved-assets" play "${emulator[@]}" "$game") || { cat "$root/err.log"; fail "LONGSHOT_ASSETS: exit status $?"; }
check_menu "LONGSHOT_ASSETS" "$out"
out=$(play "${emulator[@]}" "$game" --assets "$root/moved-assets") || { cat "$root/err.log"; fail "--assets: exit status $?"; }
check_menu "--assets" "$out"
echo "installed into $root/prefix and reached the main menu from another folder three ways"

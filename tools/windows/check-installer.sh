#!/bin/bash
# check-installer.sh BUILD: installs BUILD/kelpabuild-*-win64-setup.exe silently (/S) into BUILD's Wine
# prefix, as a user without administrator rights would, and checks what a user finds: the Start-menu
# entry, the programs in the folder it points into, kelpabuild-cli --version run from there, and that
# the uninstaller removes the programs and the entry again.
set -euo pipefail
build="$(cd "$1" && pwd)"
run="$build/wine-run"
export WINEPREFIX="$build/wineprefix"
setup="$(ls "$build"/kelpabuild-*-win64-setup.exe)"
version="$(basename "$setup" | sed 's/^kelpabuild-\(.*\)-win64-setup\.exe$/\1/')"
fail() { echo "check-installer.sh: $*" >&2; exit 1; }

# `wineserver --wait` returns once every program of the prefix has ended, the uninstaller's copy of
# itself in the temporary folder too; a server kept running for the tests would never end.
"$run" --server-stop 2>/dev/null || true
"$run" "$setup" /S
wineserver --wait

entry="$(find "$WINEPREFIX/drive_c/users" -path '*/Start Menu/Programs/KelpaBuild/KelpaBuild.lnk' | head -1)"
[ -n "$entry" ] || fail "the installer made no Start-menu entry KelpaBuild"
# The shortcut names its program's whole path, ASCII or UTF-16 (strings finds both).
target="$( (strings -a "$entry"; strings -a -el "$entry") | grep -i '^[A-Z]:\\.*\\kelpabuild\.exe$' | head -1)"
[ -n "$target" ] || fail "the Start-menu entry names no kelpabuild.exe"
folder="${target%\\*}"
unix_folder="$(realpath -m "$(WINEDEBUG=-all winepath -u "$folder")")"
echo "Start-menu entry: $target"
case "$unix_folder" in
    "$WINEPREFIX/drive_c/users/"*) ;;
    *) fail "installed into $folder, not into the user's own folders" ;;
esac
for file in kelpabuild.exe kelpabuild-cli.exe Qt6Core.dll platforms/qwindows.dll; do
    [ -f "$unix_folder/$file" ] || fail "$folder has no $file"
done

said="$("$run" "$folder\\kelpabuild-cli.exe" --version)"
[ "$said" = "kelpabuild-cli $version" ] || fail "kelpabuild-cli --version from $folder said \"$said\""
echo "$folder\\kelpabuild-cli.exe --version: $said"

"$run" "$folder\\Uninstall.exe" /S
wineserver --wait
[ ! -e "$unix_folder/kelpabuild.exe" ] || fail "the uninstaller left $folder\\kelpabuild.exe"
[ ! -e "$unix_folder/kelpabuild-cli.exe" ] || fail "the uninstaller left $folder\\kelpabuild-cli.exe"
[ ! -e "$entry" ] || fail "the uninstaller left the Start-menu entry"
echo "The installer and the uninstaller work for the user alone"

#!/bin/bash
# Builds the Debian package and checks it as a user meets it, without installing anything on this
# machine: the package is unpacked into a temporary root, and from there the command line builds and
# boot-checks a cartridge of three programs, the menu entry, the AppStream data and both manual pages
# are validated, and lintian looks at the package.
#   tests/package/check-package.sh [BUILD_DIR]     (default: build, configured by cmake)
set -euo pipefail
build=${1:-build}

cmake --build "$build" --target package
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
package="$build/kelpabuild_${version}_$(dpkg --print-architecture).deb"
[ -f "$package" ] || { echo "check-package: $package was not written" >&2; exit 1; }

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$package" "$root"
cli="$root/usr/bin/kelpabuild-cli"

echo "== The command line from the package: a cartridge of three programs, built and booted"
work="$root/work"
mkdir "$work"
# A one-line BASIC program as a C64 .PRG: load address $0801, the link to the next line, line number
# 10, PRINT (token $99) and a quoted word, the line's end, and the $0000 link that ends the program.
basic_prg() {
    local word=$1 hex="" i
    for ((i = 0; i < ${#word}; i++)); do hex+=$(printf '\\x%02x' "'${word:i:1}"); done
    local next=$((0x0801 + 2 + 2 + 1 + ${#word} + 2 + 1))
    printf "\\x01\\x08\\x$(printf %02x $((next & 0xff)))\\x$(printf %02x $((next >> 8)))\\x0a\\x00\\x99\\x22${hex}\\x22\\x00\\x00\\x00"
}
basic_prg PONG > "$work/pong.prg"
basic_prg TETRIS > "$work/tetris.prg"
basic_prg INTRO > "$work/intro.prg"
printf 'MY GAMES\n\n1  PONG\n2  TETRIS\n3  INTRO' > "$work/menu.txt"
cat > "$work/cart-settings.txt" <<'SETTINGS'
# Keys 1, 2 and 3 start the three programs; the other banks have no key.
os=vardo2.8
border=black
screen=blue
text-colour=white
key.0=0x31
key.1=0x32
key.2=0x33
key.3=0
key.4=0
key.5=0
key.6=0
key.7=0
SETTINGS
(
    cd "$work"
    "$cli" --version
    "$cli" build --settings cart-settings.txt --text menu.txt --verify -o cart.bin pong.prg tetris.prg intro.prg
    "$cli" check cart.bin --expect 0=pong.prg --expect 1=tetris.prg --expect 2=intro.prg
)

echo "== The menu entry and the AppStream data"
desktop-file-validate "$root/usr/share/applications/kelpabuild.desktop"
appstreamcli validate --no-net "$root"/usr/share/metainfo/*.metainfo.xml

echo "== The manual pages render without a warning"
for page in "$root/usr/share/man/man1/kelpabuild.1.gz" "$root/usr/share/man/man1/kelpabuild-cli.1.gz"; do
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)
    if [ -n "$warnings" ]; then
        echo "check-package: $page: $warnings" >&2
        exit 1
    fi
    echo "$(basename "$page"): rendered"
done

echo "== lintian"
lintian --fail-on error "$package"
echo "check-package: $package passed every check"

#!/bin/sh
# Installs the Debian 12 packages that building and testing KelpaBuild need, and those that building
# and checking its Debian package need (tests/package/check-package.sh).
# Installs nothing when everything is already there; asks sudo for root only then.
set -eu

packages="cmake g++ make qt6-base-dev qt6-qpa-plugins 64tass"
# cc1541 writes a .d64 disk image for the tests, as C64 users make them.
packages="$packages cc1541"
# lupdate, for the test that every text of the window and of the findings can be translated.
packages="$packages qt6-l10n-tools"
# The package: dpkg-shlibdeps finds its Depends, file tells CPack which files are programs; the checks
# validate the menu entry, the AppStream data and the manual pages, and run lintian.
packages="$packages dpkg-dev file gzip desktop-file-utils appstream man-db lintian"
# The sanitizer build and the fuzz targets of .ci/run: clang with its sanitizer and libFuzzer runtimes.
packages="$packages clang libclang-rt-14-dev"
# What a caller needs besides (tools/windows/install-deps.sh: the Windows cross-build's packages).
packages="$packages ${KELPA_EXTRA_PACKAGES:-}"

missing=""
for p in $packages; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $p"
    fi
done
[ -z "$missing" ] && exit 0

echo "Installing:$missing"
if [ "$(id -u)" -eq 0 ]; then
    as_root=""
else
    as_root="sudo"
fi
$as_root env DEBIAN_FRONTEND=noninteractive apt-get update
$as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends $missing

#!/bin/sh
# Installs the Debian 12 packages that cross-building KelpaBuild for Windows needs, on top of those of
# tools/install-deps.sh (64tass and the host Qt tools, which the Windows build runs as they are), and
# the apt source entry through which Qt's own source is fetched: Debian ships no Qt for Windows.
# Installs nothing when everything is already there; asks sudo for root only then (as install-deps.sh,
# which installs them).
set -eu

here="$(cd "$(dirname "$0")" && pwd)"

# The MinGW-w64 compilers with POSIX threads (std::thread, which the boot runner and Qt use), their
# tools (gendef, widl), Wine to run the cross-built programs and tests, NSIS for the installer, zip
# for the portable package (CPack's ZIP needs none, but the check unpacks it), Xvfb for the window's
# picture on Wine's own desktop, and what unpacks Qt's source package.
packages="g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix mingw-w64-tools wine wine64 nsis unzip"
packages="$packages xvfb xauth x11-apps x11-utils imagemagick xz-utils dpkg-dev ninja-build"
# Wine's own fonts (Tahoma, Marlett for the window frame's buttons), as Windows has them.
packages="$packages fonts-wine"
# Qt's own build of qtbase needs Perl for its header generator; the host tools (moc, rcc, uic, qtpaths)
# are Debian's.
packages="$packages perl qt6-base-dev-tools"

if [ "$(id -u)" -eq 0 ]; then
    as_root=""
else
    as_root="sudo"
fi

# apt-get source needs a deb-src entry; Debian 12 images carry only the deb one. One beside it names
# the same mirror and suites.
if ! apt-get indextargets --format '$(IDENTIFIER)' 2>/dev/null | grep -qx Sources; then
    sources=/etc/apt/sources.list.d/kelpabuild-deb-src.sources
    echo "Adding $sources, Debian's source packages (for Qt's source)"
    printf '%s\n' \
        "Types: deb-src" \
        "URIs: http://deb.debian.org/debian" \
        "Suites: bookworm bookworm-updates" \
        "Components: main" \
        "Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg" \
        "" \
        "Types: deb-src" \
        "URIs: http://deb.debian.org/debian-security" \
        "Suites: bookworm-security" \
        "Components: main" \
        "Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg" \
        | $as_root tee "$sources" >/dev/null
    $as_root env DEBIAN_FRONTEND=noninteractive apt-get update
fi

KELPA_EXTRA_PACKAGES="$packages" "$here/../install-deps.sh"

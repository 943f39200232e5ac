#!/bin/bash
# Builds qtbase for Windows (shared release libraries, MinGW-w64) from Debian's own source package and
# installs it into a cache folder outside the clone, named after Qt's version and a hash of the options
# below, so that a later run, or another clone, reuses it; a change of options builds a new one.
# Prints the folder (the Qt prefix) as its last line. Needs tools/windows/install-deps.sh first.
#   KELPA_WIN_CACHE   the cache folder (default: $XDG_CACHE_HOME/kelpabuild or ~/.cache/kelpabuild)
#   KELPA_QT_JOBS     parallel compile jobs (default: the number of cores)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
toolchain="$here/../../cmake/mingw-w64-x86_64.cmake"
home="${HOME:-$(getent passwd "$(id -u)" | cut -d: -f6)}"   # CI may run without HOME
cache="${KELPA_WIN_CACHE:-${XDG_CACHE_HOME:-$home/.cache}/kelpabuild}"
jobs="${KELPA_QT_JOBS:-$(nproc)}"

# Only what the two programs and the tests load: Core, Gui, Widgets, Test and the windows platform
# plugin. The DFSG source lacks the wintab, iaccessible2 and sqlite sources, hence tablets and sql off;
# DirectWrite 3 off, since MinGW's headers lack what the platform plugin's font engine needs of it;
# the OpenGL loader (dynamicgl) off with OpenGL, or the platform plugin does not compile.
options=(
    -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF
    -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF -DFEATURE_xml=OFF
    -DFEATURE_concurrent=OFF -DFEATURE_printsupport=OFF -DFEATURE_opengl=OFF -DFEATURE_vulkan=OFF
    -DFEATURE_direct2d=OFF -DFEATURE_tabletevent=OFF -DFEATURE_icu=OFF -DFEATURE_zstd=OFF
    -DFEATURE_directwrite3=OFF -DFEATURE_dynamicgl=OFF
    -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_png=OFF
    -DFEATURE_system_jpeg=OFF -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_freetype=OFF
    -DFEATURE_system_doubleconversion=OFF -DFEATURE_system_libb2=OFF
)

# The version of Debian's qt6-base source package, without its Debian revision.
version="$(apt-cache showsrc qt6-base | sed -n 's/^Version: \([0-9.]*\).*/\1/p' | sort -V | tail -1)"
[ -n "$version" ] || { echo "build-qt.sh: apt knows no qt6-base source package (run tools/windows/install-deps.sh)" >&2; exit 1; }
key="$( (printf '%s\n' "${options[@]}"; cat "$toolchain"; x86_64-w64-mingw32-g++-posix -dumpfullversion) | sha256sum | cut -c1-12)"
prefix="$cache/qt-$version-mingw-$key"

if [ -f "$prefix/.complete" ]; then
    echo "Qt $version for Windows: $prefix (cached)" >&2
    echo "$prefix"
    exit 0
fi

work="$cache/qt-$version-mingw-$key.build"
rm -rf "$work" "$prefix"
mkdir -p "$work"
echo "Building Qt $version for Windows into $prefix ($jobs jobs)" >&2
started=$SECONDS
(
    cd "$work"
    apt-get source --download-only qt6-base="$(apt-cache showsrc qt6-base | sed -n 's/^Version: //p' | sort -V | tail -1)" >&2
    tar -xf qt6-base_*.orig.tar.xz
)
source_dir="$(find "$work" -maxdepth 1 -type d -name 'qtbase-*' | head -1)"
cmake -S "$source_dir" -B "$work/build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    "${options[@]}" >&2
cmake --build "$work/build" --parallel "$jobs" >&2
cmake --install "$work/build" >&2
# Qt's licences go with the DLLs into the packages.
cp -r "$source_dir/LICENSES" "$prefix/licenses"
rm -rf "$work"
touch "$prefix/.complete"
echo "Qt $version for Windows built in $((SECONDS - started)) s: $prefix" >&2
echo "$prefix"

#!/bin/bash
# Builds KelpaBuild for 64-bit Windows on Debian 12, in one command: installs what it needs, builds Qt
# for Windows once into the cache (tools/windows/build-qt.sh), builds the Linux programs the comparison
# needs (build/), cross-builds the project (build-win/), runs the whole test suite under Wine on Qt's
# offscreen platform, packs build-win/kelpabuild-VERSION-win64.zip and
# build-win/kelpabuild-VERSION-win64-setup.exe, and checks the installer under Wine.
#   KELPA_JOBS        parallel compile and test jobs (default: the number of cores)
#   KELPA_QT_JOBS     parallel jobs for Qt's own build (default: KELPA_JOBS)
#   KELPA_WIN_CACHE   where built Qt versions are kept (see build-qt.sh)
set -euo pipefail
cd "$(dirname "$0")/../.."
root="$PWD"
jobs="${KELPA_JOBS:-$(nproc)}"
build="$root/build-win"
started=$SECONDS

stage() { echo "== $1 ($((SECONDS - started)) s)"; }

stage "Packages"
./tools/windows/install-deps.sh

stage "Qt for Windows"
qt="$(KELPA_QT_JOBS="${KELPA_QT_JOBS:-$jobs}" ./tools/windows/build-qt.sh | tail -1)"

# The ROM images of kelpabuild-cli.exe are compared with those of the Linux program (a test of the
# Windows build), which the Linux build makes as always.
stage "The Linux programs"
cmake -S . -B build >/dev/null
cmake --build build --parallel "$jobs" --target kelpabuild-cli

stage "Wine"
mkdir -p "$build"
./tools/windows/wine-prefix.sh "$build" "$qt"

stage "Cross-building"
cmake -S . -B "$build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$qt/lib/cmake/Qt6/qt.toolchain.cmake" \
    -DQT_CHAINLOAD_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
    -DCMAKE_CROSSCOMPILING_EMULATOR="$build/wine-run" \
    -DKELPA_LINUX_CLI="$root/build/cli/kelpabuild-cli"
cmake --build "$build" --parallel "$jobs"

stage "Tests under Wine"
# One Wine server for every test program, so that each one starts without the server's own start.
"$build/wine-run" --server-start
# The installer's check stops the server itself; a server already gone is no failure.
trap '"$build/wine-run" --server-stop 2>/dev/null || true' EXIT
ctest --test-dir "$build" --output-on-failure --parallel "$jobs"

stage "Packages"
(cd "$build" && cpack -G "ZIP;NSIS")
./tools/windows/check-installer.sh "$build"

stage "Done: $(cd "$build" && ls kelpabuild-*-win64.zip kelpabuild-*-win64-setup.exe | tr '\n' ' ')"

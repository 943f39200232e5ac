#!/bin/bash
# wine-prefix.sh BUILD QT: makes BUILD/wineprefix, the Windows that the cross-built programs run in, and
# BUILD/wine-run, which runs one of them there as CMake's CMAKE_CROSSCOMPILING_EMULATOR: the build's own
# generator programs and every test. The prefix is made without a question: Wine's offers to install
# Mono and Gecko (mscoree, mshtml) are turned off, and so is its menu builder, which would put the
# installer's Start-menu entries on this machine's desktop.
set -euo pipefail
build="$(cd "$1" && pwd)"
qt="$2"

windows_path() { printf 'Z:%s' "${1//\//\\}"; }
runtime="$(dirname "$(realpath "$(x86_64-w64-mingw32-g++-posix -print-file-name=libstdc++-6.dll)")")"
pthread="$(dirname "$(realpath "$(x86_64-w64-mingw32-g++-posix -print-file-name=libwinpthread-1.dll)")")"

cat > "$build/wine-run" <<WRAPPER
#!/bin/bash
# Made by tools/windows/wine-prefix.sh: runs a Windows program of this build under Wine.
#   wine-run PROGRAM [ARGUMENTS]   wine-run --server-start   wine-run --server-stop
export WINEPREFIX="$build/wineprefix"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
# The DLLs the programs load: Qt's, and MinGW's C++ and thread runtimes.
export WINEPATH="$(windows_path "$qt/bin");$(windows_path "$runtime");$(windows_path "$pthread")"
# The server, and Wine's own services that the first program starts, are started apart from any test:
# a service started by a test would hold that test's output open, and CTest would wait for it.
case "\${1:-}" in
    --server-start) wineserver -p && exec wine cmd.exe /c exit </dev/null >/dev/null 2>&1 ;;
    --server-stop) exec wineserver -k ;;
esac
# Wine hands no variable named QT_* to Windows programs; WINEQT_* reaches them as QT_*. QtTest's
# report goes to the standard output only with QT_FORCE_STDERR_LOGGING.
while IFS='=' read -r name _; do
    [[ \$name == QT_* ]] && export "WINE\$name=\${!name}"
done < <(env)
export WINEQT_FORCE_STDERR_LOGGING=1
exec wine "\$@"
WRAPPER
chmod +x "$build/wine-run"

if [ ! -f "$build/wineprefix/system.reg" ]; then
    echo "Making the Wine prefix $build/wineprefix"
    WINEPREFIX="$build/wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d" \
        wineboot --init
    WINEPREFIX="$build/wineprefix" wineserver --wait
fi

#!/bin/bash
# screenshot.sh BUILD OUT.png: starts BUILD's kelpabuild.exe under Wine on Qt's windows platform, on a
# Wine desktop in a virtual X display (Xvfb) of its own, and writes a picture of its window to OUT.png:
# the window as Windows draws it, its frame (Wine's) and Qt's Windows style. Needs tools/windows/build.sh.
set -euo pipefail
build="$(cd "$1" && pwd)"
out="$2"
display=":$((100 + $$ % 100))"
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp &
xvfb=$!
program=""
trap '[ -n "$program" ] && kill "$program" 2>/dev/null; "$build/wine-run" --server-stop 2>/dev/null; kill "$xvfb"' EXIT
export DISPLAY="$display"
for _ in $(seq 100); do xwininfo -root >/dev/null 2>&1 && break; sleep 0.1; done

# A Wine desktop of its own draws the window's frame, as Windows does; the window is placed at its top left.
(cd "$build" && unset QT_QPA_PLATFORM && exec ./wine-run explorer /desktop=KelpaBuild,760x480 \
    "$(printf 'Z:%s' "${build//\//\\}")\\kelpabuild.exe") &
program=$!
geometry=""
for _ in $(seq 600); do
    # The window's place and size once Qt has shown it: "WIDTHxHEIGHT+X+Y".
    geometry="$(xwininfo -root -tree 2>/dev/null | sed -n 's/^ *0x[0-9a-f]* "build Kelpa": ("kelpabuild.exe" "kelpabuild.exe")  \([0-9]*x[0-9]*+[0-9]*+[0-9]*\).*/\1/p' | head -1)"
    [ -n "$geometry" ] && break
    sleep 0.1
done
[ -n "$geometry" ] || { echo "screenshot.sh: the window did not open" >&2; exit 1; }
sleep 3   # Wine shows the window before Qt has painted it
import -window root -crop "$geometry" +repage "$out"
echo "Wrote $out ($geometry)"

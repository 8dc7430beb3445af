#!/usr/bin/env bash
# The CPU the program takes standing still: the title screen, the menu and an
# idle table, music on and off, each screen measured for SECONDS (30) under
# Xvfb. Measure a release build:
#   cmake --preset release && cmake --build --preset release --target zorvak_music_cpu
#   bench/music-cpu.sh [build/release] [SECONDS]
# The MIDI song's share is the difference between "music on" and "music off".
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$here/build/release}"
seconds="${2:-30}"
bin="$build/bench/zorvak_music_cpu"
[ -x "$bin" ] || { echo "music-cpu: build $bin first" >&2; exit 1; }
for music in on off; do
  # A fresh server for each run; no sound device unless one is given.
  xvfb-run -a -s "-screen 0 1600x1200x24" env QT_QPA_PLATFORM=xcb "$bin" "$music" "$seconds"
done

#!/usr/bin/env bash
# The CPU the program takes standing still: the title screen, the menu and an
# idle table, music on and off, each screen measured for SECONDS (30) under
# Xvfb. Measure a release build:
#   cmake --preset release && cmake --build --preset release --target zorvak_music_cpu
#   bench/music-cpu.sh [--null-sink] [build/release] [SECONDS]
# With --null-sink the song and the sounds play to a PulseAudio server of the
# run's own with a null sink, as on a desktop; without it, to whatever this
# machine has (with no device at all the song is not rendered).
# The MIDI song's share is the difference between "music on" and "music off".
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
null_sink=0
if [ "${1:-}" = "--null-sink" ]; then null_sink=1; shift; fi
build="${1:-$here/build/release}"
seconds="${2:-30}"
bin="$build/bench/zorvak_music_cpu"
[ -x "$bin" ] || { echo "music-cpu: build $bin first" >&2; exit 1; }
if [ "$null_sink" = 1 ]; then
  . "$here/bench/null-sink.sh"
  start_null_sink music music-cpu
fi
for music in on off; do
  # A fresh server for each run; no sound device unless one is given.
  xvfb-run -a -s "-screen 0 1600x1200x24" env QT_QPA_PLATFORM=xcb "$bin" "$music" "$seconds"
done

#!/usr/bin/env bash
# The release program played for a long while with sounds and music on, to
# a PulseAudio null sink of the run's own, under Xvfb: whole games at the
# fastest card speed, then a stay on the menu (bench/soak/Soak.cpp). Prints
# the resident set, threads and open files at each game's end and each
# minute, and how the program ended (a crash is named by its signal).
#
# With "faults" it instead befalls the sound server, at the table and on the
# menu with the music on: killed and started again 2 s later ("kill"),
# stopped 10 s and continued ("freeze"), stopped 3 s then killed and started
# again ("freeze-kill"), and nothing ("none", for comparison). For each it
# prints the window's longest unanswered stretch from the fault to the quit,
# and the seconds from the quit to the end of the process.
#
# Build:  cmake --preset release && cmake --build --preset release --target zorvak_soak
# Run:    bench/soak.sh [BUILD_DIR] [GAMES] [MENU_MINUTES]   (defaults build/release, 10, 30)
#         bench/soak.sh faults [BUILD_DIR] [FREEZE_SECONDS]  (default 10)
set -uo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
if [ "${1:-}" = faults ]; then
  build="${2:-$here/build/release}"
  freeze="${3:-10}"
  bin="$build/zorvak_soak"
  [ -x "$bin" ] || { echo "soak: build $bin first" >&2; exit 1; }
  . "$here/bench/null-sink.sh"
  echo "== soak faults: the sound server killed, frozen ${freeze} s, frozen then killed"
  printf "%-6s %-12s %28s %16s %s\n" place fault "longest unanswered (ms)" "quit (s)" ended
  for place in table menu; do
    for fault in none kill freeze freeze-kill; do
      start_null_sink soak soak
      cue="$pulse/cue" done="$pulse/done" out="$pulse/out"
      timeout -k 5 90 xvfb-run -a -s "-screen 0 1920x1200x24" \
        env QT_QPA_PLATFORM=xcb "$bin" fault "$place" "$cue" "$done" >"$out" 2>"$pulse/err" &
      prog=$!
      for _ in $(seq 600); do [ -e "$cue" ] && break; sleep 0.1; done
      case "$fault" in
        kill) kill -KILL "$pulse_pid"; wait "$pulse_pid" 2>/dev/null; sleep 2; restart_null_sink soak ;;
        freeze) kill -STOP "$pulse_pid"; sleep "$freeze"; kill -CONT "$pulse_pid" ;;
        freeze-kill) kill -STOP "$pulse_pid"; sleep 3; kill -KILL "$pulse_pid"
          wait "$pulse_pid" 2>/dev/null; sleep 1; restart_null_sink soak ;;
      esac
      touch "$done"
      wait "$prog"
      status=$?
      ended=$(date +%s%3N)
      longest=$(sed -n 's/^longest unanswered stretch: \([0-9]*\) ms$/\1/p' "$out")
      quit=$(sed -n 's/^quit at \([0-9]*\)$/\1/p' "$out")
      secs=$([ -n "$quit" ] && python3 -c "print(f'{($ended - $quit) / 1000:.2f}')" || echo "-")
      printf "%-6s %-12s %28s %16s %s\n" "$place" "$fault" "${longest:--}" "$secs" \
        "status $status$([ "$status" -eq 124 ] && echo ' (timed out)')"
      stop_null_sink
    done
  done
  exit 0
fi
build="${1:-$here/build/release}"
games="${2:-10}"
minutes="${3:-30}"
bin="$build/zorvak_soak"
[ -x "$bin" ] || { echo "soak: build $bin first" >&2; exit 1; }
# A sound server of this run's own, with the sink "soak".
. "$here/bench/null-sink.sh"
start_null_sink soak soak

# What came out of the sink, to tell that the sounds were heard.
parec -d soak.monitor --raw --format=s16le --channels=1 --rate=8000 >"$pulse/heard.raw" &
parec_pid=$!

echo "== soak: $games games, then $minutes minutes on the menu, sounds and music to a null sink"
# A whole game at the fastest speed takes a few minutes; the bound is generous.
limit=$(( games * 900 + minutes * 60 + 300 ))
timeout -k 10 "$limit" xvfb-run -a -s "-screen 0 1920x1200x24" \
  env QT_QPA_PLATFORM=xcb "$bin" "$games" "$minutes"
status=$?
kill "$parec_pid" 2>/dev/null; wait "$parec_pid" 2>/dev/null
if [ "$status" -eq 0 ]; then
  echo "crashes: 0"
elif [ "$status" -gt 128 ] && [ "$status" -ne 124 ]; then
  echo "crashes: 1 (signal $(kill -l $((status - 128)) 2>/dev/null || echo $((status - 128))))"
else
  echo "ended with status $status (124: timed out)"
fi
python3 - "$pulse/heard.raw" <<'PY'
import array, sys
a = array.array("h", open(sys.argv[1], "rb").read())
sec = [a[i:i + 8000] for i in range(0, len(a), 8000)]
loud = sum(1 for s in sec if s and max(abs(min(s)), abs(max(s))) > 1500)
print(f"heard: {loud} of {len(sec)} seconds recorded had sound")
PY
exit "$status"

#!/usr/bin/env bash
# The whole program's figures under Xvfb, release build, music off:
#   - idle CPU of one core on the title (size 1), the menu and the table at
#     sizes 1 and 5;
#   - the resident set at the table, after a right click on a card (the
#     voice library read for the card's name), after three sounds, and with
#     every add-on library in use;
#   - the resident set with sounds on against sounds off (size 5).
# Build:  cmake --preset release && cmake --build --preset release --target zorvak_figures
# Run:    bench/figures.sh [--null-sink] [BUILD_DIR] [SECONDS]   (defaults build/release, 20)
#         bench/figures.sh --cpu RUNS [BUILD_DIR] [SECONDS]
# With --cpu only the CPU figures are taken, RUNS times at sizes 1 and 5,
# and each is printed as its minimum, median and maximum; the first line
# is the floor, a plain window repainting two small rectangles every 20 ms.
# With --null-sink the program plays its sounds to a PulseAudio server of the
# run's own with a null sink (the pulseaudio package), so that sounds go the
# way they go on a desktop; without it, to whatever this machine has (here
# often no device at all).
# With CALLGRIND=1 the CPU measures also run under callgrind (slow; its
# instruction counts per screen are printed after the wall-clock figures).
# The machine's other load makes wall-clock figures upper bounds.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
null_sink=0
cpu_runs=0
if [ "${1:-}" = "--null-sink" ]; then null_sink=1; shift; fi
if [ "${1:-}" = "--cpu" ]; then cpu_runs="${2:?--cpu takes a count of runs}"; shift 2; fi
build="${1:-$here/build/release}"
seconds="${2:-20}"
bin="$build/zorvak_figures"
[ -x "$bin" ] || { echo "figures: build $bin first" >&2; exit 1; }

if [ "$null_sink" = 1 ]; then
  . "$here/bench/null-sink.sh"
  start_null_sink figures figures
  echo "== sounds to a PulseAudio null sink"
fi

run() { # SIZE SOUNDS [cpu]
  xvfb-run -a -s "-screen 0 1920x1200x24" env QT_QPA_PLATFORM=xcb "$bin" "$1" "$2" "$seconds" ${3:-}
}

if [ "$cpu_runs" -gt 0 ]; then
  echo "== CPU alone, music and sounds off, $cpu_runs runs of $seconds s: min / median / max"
  for _ in $(seq "$cpu_runs"); do
    run 1 off cpu
    run 5 off cpu
  done | awk '$3 == "%_of_a_core" { v[$1] = v[$1] " " $2; if (!($1 in seen)) { seen[$1] = 1; order[++n] = $1 } }
    END {
      for (i = 1; i <= n; i++) {
        k = split(substr(v[order[i]], 2), a, " ")
        for (x = 1; x <= k; x++) for (y = x + 1; y <= k; y++) if (a[y] + 0 < a[x] + 0) { t = a[x]; a[x] = a[y]; a[y] = t }
        m = (k % 2) ? a[(k + 1) / 2] : (a[k / 2] + a[k / 2 + 1]) / 2
        printf "%s %s / %s / %s %%_of_a_core\n", order[i], a[1], m, a[k]
      }
    }'
  exit 0
fi

echo "== size 1, sounds on"
run 1 on
echo "== size 5, sounds on"
run 5 on
echo "== size 5, sounds off"
run 5 off

if [ "${CALLGRIND:-0}" = 1 ]; then
  out="$(mktemp -d)"
  for size in 1 5; do
    (cd "$out" && xvfb-run -a -s "-screen 0 1920x1200x24" env QT_QPA_PLATFORM=xcb \
      valgrind --tool=callgrind --callgrind-out-file="$out/cg.$size" "$bin" "$size" off \
      "$seconds" >/dev/null 2>&1) || true
  done
  echo "== callgrind: instructions over $seconds s of each screen (under valgrind)"
  for f in "$out"/cg.*.*; do
    part="$(sed -n 's/^desc: Trigger: Client Request: //p' "$f")"
    total="$(sed -n 's/^summary: //p' "$f")"
    [ -n "$part" ] && echo "$part $total instructions"
  done
  rm -rf "$out"
fi

#!/usr/bin/env bash
# The whole program's figures under Xvfb, release build, music off:
#   - idle CPU of one core on the title (size 1), the menu and the table at
#     sizes 1 and 5;
#   - the resident set at the table, after a right click on a card (the
#     voice library read for the card's name), after three sounds, and with
#     every add-on library in use;
#   - the resident set with sounds on against sounds off (size 5).
# Build:  cmake --preset release && cmake --build --preset release --target zorvak_figures
# Run:    bench/figures.sh [BUILD_DIR] [SECONDS]      (defaults build/release, 20)
# With CALLGRIND=1 the CPU measures also run under callgrind (slow; its
# instruction counts per screen are printed after the wall-clock figures).
# The machine's other load makes wall-clock figures upper bounds.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$here/build/release}"
seconds="${2:-20}"
bin="$build/zorvak_figures"
[ -x "$bin" ] || { echo "figures: build $bin first" >&2; exit 1; }

run() { # SIZE SOUNDS
  xvfb-run -a -s "-screen 0 1920x1200x24" env QT_QPA_PLATFORM=xcb "$bin" "$1" "$2" "$seconds"
}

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

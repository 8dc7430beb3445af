#!/usr/bin/env bash
# The radio and the music when their sound server hangs, counted over many
# runs on a loaded core (a busy loop pinned beside them, as on a machine at
# work). Not a timed test: it prints counts and times.
#
#   bench/stuck-radio.sh aborts RUNS [TEST_BINARY]
#       The sound tests' stuck-station cases (a station chosen or changed
#       while the old one's thread hangs on the server, then the server goes
#       on), each run a program of its own with its own PulseAudio server
#       (the suite's, tests/sound/SoundTestMain.cpp). Counts the runs that
#       aborted (a signal, or an assertion of a library) and those that
#       failed; keeps the output of each in $OUT (default /tmp/stuck-radio).
#       With GDB=1 each run goes under gdb, which prints every thread's stack
#       where one aborts. FILTER picks the cases (default both), CORE the
#       core they and the busy loop share (default 0): several copies of the
#       script on different cores run more runs in the same time.
#   bench/stuck-radio.sh quit RUNS [TEST_BINARY]
#       A program whose stream thread is stuck on a hanging server quits:
#       the ms from its quit to its end, least, median and most.
#   bench/stuck-radio.sh newplayer RUNS [BUILD_DIR] [COPIES]
#       The whole program (zorvak_soak newplayer, under Xvfb, to a null sink
#       of the run's own): the menu with the song playing for 0-4.5 s, then
#       "New Player". COPIES (4) at once. Counts the runs whose window thread
#       hung for 5 s (asleep outside its loop's poll, not merely busy or kept
#       from a core by the load), with a backtrace of each in $OUT.
#
# TEST_BINARY defaults to build/asan/tests/test_sound, BUILD_DIR to
# build/release (cmake --build --preset release --target zorvak_soak).
set -uo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
mode="${1:-}"
runs="${2:-50}"
out="${OUT:-/tmp/stuck-radio}"
mkdir -p "$out"
# As ctest runs the tests of a sanitised build: the libraries' own leaks at
# the end are no fault of the run.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0:intercept_tls_get_addr=0}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$here/tests/lsan.supp:print_suppressions=0}"

core="${CORE:-0}"
load_pid=
start_load() {
  # One core, shared with a loop that never rests.
  taskset -c "$core" sh -c 'while :; do :; done' &
  load_pid=$!
}
stop_load() { [ -n "$load_pid" ] && kill "$load_pid" 2>/dev/null; wait 2>/dev/null; }
trap stop_load EXIT

case "$mode" in
aborts)
  bin="${3:-$here/build/asan/tests/test_sound}"
  [ -x "$bin" ] || { echo "stuck-radio: build $bin first" >&2; exit 1; }
  filter="${FILTER:-RadioOnAFailingServer.AStationCh*}"
  start_load
  aborted=0 failed=0
  for i in $(seq "$runs"); do
    log="$out/aborts-$i.log"
    if [ "${GDB:-0}" = 1 ]; then
      timeout -k 5 180 taskset -c "$core" gdb -batch -return-child-result -ex run \
        -ex 'thread apply all bt' --args "$bin" --gtest_filter="$filter" >"$log" 2>&1
    else
      timeout -k 5 180 taskset -c "$core" "$bin" --gtest_filter="$filter" >"$log" 2>&1
    fi
    status=$?
    if [ "$status" -gt 128 ] && [ "$status" -ne 124 ] || grep -qE "Assertion .* failed|SIGABRT" "$log"; then
      aborted=$((aborted + 1))
      echo "run $i: aborted (status $status), $log"
    elif [ "$status" -ne 0 ]; then
      failed=$((failed + 1))
      echo "run $i: failed (status $status), $log"
    else
      rm -f "$log"
    fi
  done
  echo "stuck station: $aborted aborted, $failed failed otherwise, of $runs runs"
  ;;
quit)
  bin="${3:-$here/build/asan/tests/test_sound}"
  [ -x "$bin" ] || { echo "stuck-radio: build $bin first" >&2; exit 1; }
  start_load
  : >"$out/quit.ms"
  for i in $(seq "$runs"); do
    log="$out/quit-$i.log"
    timeout -k 5 180 taskset -c "$core" "$bin" \
      --gtest_filter='RadioOnAFailingServer.AProgramQuits*' >"$log" 2>&1
    sed -n 's/^the program ended \([0-9]*\) ms after it quit$/\1/p' "$log" >>"$out/quit.ms"
    grep -q '^\[  PASSED  \] 1 test' "$log" && rm -f "$log" || echo "run $i: failed, $log"
  done
  sort -n "$out/quit.ms" | awk '{ a[NR] = $1 } END {
    if (NR == 0) { print "quit: no run ended"; exit }
    printf "quit with a stuck stream thread: %d runs, least %d ms, median %d ms, most %d ms\n",
      NR, a[1], a[int((NR + 1) / 2)], a[NR] }'
  ;;
newplayer)
  build="${3:-$here/build/release}"
  copies="${4:-4}"
  bin="$build/zorvak_soak"
  [ -x "$bin" ] || { echo "stuck-radio: build $bin first" >&2; exit 1; }
  . "$here/bench/null-sink.sh"
  start_null_sink stuck stuck-radio
  trap 'stop_load; stop_null_sink' EXIT
  start_load
  stopped=0 other=0 done_runs=0
  one() {
    local i=$1 ms=$((RANDOM % 4500))
    timeout -k 5 120 xvfb-run -a -s "-screen 0 1920x1200x24" env QT_QPA_PLATFORM=xcb \
      "$bin" newplayer "$ms" "$out/newplayer-$i.bt" >"$out/newplayer-$i.log" 2>&1
    echo "$?" >"$out/newplayer-$i.status"
  }
  for ((i = 1; i <= runs; i += copies)); do
    batch=()
    for ((j = i; j < i + copies && j <= runs; ++j)); do
      one "$j" &
      batch+=($!)
    done
    wait "${batch[@]}" 2>/dev/null
    for ((j = i; j < i + copies && j <= runs; ++j)); do
      s=$(cat "$out/newplayer-$j.status" 2>/dev/null || echo '?')
      done_runs=$((done_runs + 1))
      case "$s" in
        0) rm -f "$out/newplayer-$j".* ;;
        9) stopped=$((stopped + 1)); echo "run $j: the window stopped, $out/newplayer-$j.bt" ;;
        *) other=$((other + 1)); echo "run $j: status $s, $out/newplayer-$j.log" ;;
      esac
    done
  done
  echo "new player with the music on: $stopped of $done_runs runs stopped the window 5 s, $other ended otherwise"
  ;;
*)
  sed -n '2,25p' "$0" >&2
  exit 2
  ;;
esac

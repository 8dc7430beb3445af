#!/usr/bin/env bash
# How long a change of radio station holds the window, away from a station
# that stalls, drips bytes, sends garbage or refuses, and what the program
# holds over many changes (resident set, threads, open files). The stations
# are bench/freeze_servers.py on 127.0.0.1; nothing listens on port 1.
#
#   bench/stations.sh [BUILD_DIR] [CHANGES] [MS_PER_STATION]
#       (defaults build/release, 100 changes, 1500 ms on each station)
#
# Sounds go to whatever this machine has (often no device at all).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/release}
changes=${2:-100}
dwell=${3:-1500}
program=$build/bench/zorvak_station_changes
[ -x "$program" ] || { echo "stations: build $program first (target zorvak_station_changes)" >&2; exit 1; }

work=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

urls=()
for mode in stall drip fastdrip; do
  python3 "$root/bench/freeze_servers.py" "$mode" "$work/$mode.port" &
  pids+=($!)
done
for mode in stall drip fastdrip; do
  for _ in $(seq 50); do [ -s "$work/$mode.port" ] && break; sleep 0.1; done
  urls+=("http://127.0.0.1:$(cat "$work/$mode.port")/$mode.mp3")
done
urls+=("http://127.0.0.1:1/refused.mp3")
"$program" "$changes" "$dwell" "${urls[@]}"

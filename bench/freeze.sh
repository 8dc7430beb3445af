#!/usr/bin/env bash
# How long the window stops answering while one request waits on a server
# that stalls or drips bytes. Starts the release program (with its servers
# on 127.0.0.1, bench/freeze/FreezeProbe.cpp) under Xvfb, lets it own the
# clipboard, asks for the clipboard every 0.2 s with xclip, and prints for
# each case the longest stretch without an answer around the request (the
# chained cases: around the whole action, whose requests share one budget).
#
#   bench/freeze.sh [BUILD_DIR]      (default build/release, built if missing)
#
# Needs Xvfb, xclip and python3 (scripts/setup installs them).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/release}
program=$build/zorvak_freeze_probe
if [ ! -x "$program" ]; then
  (cd "$root" && cmake --preset release >/dev/null &&
    cmake --build --preset release --target zorvak_freeze_probe zorvak_app_files >/dev/null)
fi

work=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

declare -A site
for mode in stall drip fastdrip signinonly; do
  python3 "$root/bench/freeze_servers.py" "$mode" "$work/$mode.port" &
  pids+=($!)
done
for mode in stall drip fastdrip signinonly; do
  for _ in $(seq 50); do [ -s "$work/$mode.port" ] && break; sleep 0.1; done
  site[$mode]="http://127.0.0.1:$(cat "$work/$mode.port")"
done
# Nothing listens on port 1: every request there is refused at once.
site[offline]="http://127.0.0.1:1"

exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -1 "$work/display")"
export QT_QPA_PLATFORM=xcb

# name, action, where the start-up's requests go, where the action's go
cases=(
  "sign-in, stalling server|signin|offline|stall"
  "sign-in, dripping server|signin|offline|drip"
  "top-ten read, stalling server|topten|offline|stall"
  "top-ten read, dripping server|topten|offline|drip"
  "options window, offline|options|offline|offline"
  "options window, silent server|options|stall|stall"
  "options window, dripping server|options|drip|drip"
  "add-on download, stalling server|addon|offline|stall"
  "add-on download, rate falls to 2 B/s|addon|offline|fastdrip"
  # Chained: one action that makes several requests in a row.
  "start-up, stalling server|startup|stall|stall"
  "account window, stalling server|account|offline|stall"
  "Login, the reads after it stalling|login|offline|signinonly"
  "world top ten, stalling server|worldtop|offline|stall"
)

printf '%-40s %10s %10s\n' "case" "freeze s" "request s"
i=0
for c in "${cases[@]}"; do
  IFS='|' read -r name action startup target <<<"$c"
  i=$((i + 1))
  marks=$work/marks.$i
  probes=$work/probes.$i
  stop=$work/stop.$i
  "$program" --folder "$work/folder.$i" --startup "${site[$startup]}" --site "${site[$target]}" \
    --action "$action" --marks "$marks" >/dev/null 2>&1 &
  app=$!
  sleep 0.3
  python3 "$root/bench/freeze_probe.py" "$probes" "$stop" &
  probe=$!
  timeout 180 tail --pid=$app -f /dev/null || kill $app 2>/dev/null || true
  touch "$stop"
  wait $probe 2>/dev/null || true
  python3 - "$marks" "$probes" "$name" "$action" <<'EOF'
import sys
marks, probes, name, action = sys.argv[1:5]
m = {}
for line in open(marks):
    k, v = line.split()
    m[k] = int(v) / 1000.0
# The request's own span: for the windows, from the click to the end of it.
begin = m.get("click", m.get("start"))
end = m.get("downloaded", m.get("done"))
if action in ("options", "account", "worldtop"):
    end = m.get("shown", end)
freeze = 0.0
for line in open(probes):
    asked, answered = map(float, line.split())
    if answered >= begin and asked <= end + 0.2:
        freeze = max(freeze, min(answered, end + 0.2) - max(asked, begin - 0.2))
span = end - begin if action in ("signin", "topten", "addon", "startup", "login") else float("nan")
print(f"{name:<40} {freeze:10.2f} {span:10.2f}")
EOF
done

# Sourced by the bench scripts: a PulseAudio server of the run's own with
# one null sink, so that the program's sounds and music go the way they go
# on a desktop. Sockets and state live in a fresh folder, no configuration
# is read, and the server is stopped when the script ends.
#   start_null_sink SINK_NAME WHO   (WHO names the script in its messages)
# Afterwards PULSE_SERVER points at it and "$pulse" is its folder.
start_null_sink() {
  local sink="$1" who="$2"
  command -v pulseaudio >/dev/null || { echo "$who: needs pulseaudio (scripts/setup)" >&2; exit 1; }
  pulse="$(mktemp -d)"
  chmod 700 "$pulse"
  export XDG_RUNTIME_DIR="$pulse" PULSE_RUNTIME_PATH="$pulse/pulse" PULSE_STATE_PATH="$pulse/state"
  export PULSE_SERVER="unix:$pulse/pulse/native"
  pulse_pid=
  trap stop_null_sink EXIT
  HOME="$pulse" pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no \
    --load="module-null-sink sink_name=$sink" --load=module-native-protocol-unix \
    --log-target=file:"$pulse/log" &
  pulse_pid=$!
  for _ in $(seq 100); do [ -S "$pulse/pulse/native" ] && break; sleep 0.1; done
  [ -S "$pulse/pulse/native" ] || { echo "$who: the null sink did not start" >&2; cat "$pulse/log" >&2; exit 1; }
}

# The server killed (or gone) and started again at the same address, as a
# desktop's restarts: restart_null_sink SINK_NAME
restart_null_sink() {
  local sink="$1"
  rm -f "$pulse/pulse/native"
  HOME="$pulse" pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no \
    --load="module-null-sink sink_name=$sink" --load=module-native-protocol-unix \
    --log-target=file:"$pulse/log" &
  pulse_pid=$!
  for _ in $(seq 100); do [ -S "$pulse/pulse/native" ] && break; sleep 0.1; done
}

stop_null_sink() {
  [ -n "${pulse_pid:-}" ] && kill -CONT "$pulse_pid" 2>/dev/null
  [ -n "${pulse_pid:-}" ] && kill "$pulse_pid" 2>/dev/null && wait "$pulse_pid" 2>/dev/null
  [ -n "${pulse:-}" ] && rm -rf "$pulse"
}

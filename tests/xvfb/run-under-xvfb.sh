#!/bin/sh
# Runs a test program on an X server of its own: Xvfb picks a free display
# (-displayfd), so any number of these may run side by side. Every wait is
# bounded; the server goes away with the script, or by itself once its last
# client is gone (-terminate), should the script be killed.
#   run-under-xvfb.sh PROGRAM [ARGS...]
set -u
work=$(mktemp -d "${TMPDIR:-/tmp}/zorvak-xvfb.XXXXXX") || exit 1
xvfb=
cleanup() {
    if [ -n "$xvfb" ]; then
        kill "$xvfb" 2>/dev/null
        wait "$xvfb" 2>/dev/null
    fi
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -terminate \
    3>"$work/display" >"$work/log" 2>&1 &
xvfb=$!

# The server writes its display number once it accepts clients.
tries=0
while ! grep -q '^[0-9][0-9]*$' "$work/display" 2>/dev/null; do
    tries=$((tries + 1))
    if [ "$tries" -gt 150 ] || ! kill -0 "$xvfb" 2>/dev/null; then
        echo "run-under-xvfb: Xvfb did not start" >&2
        cat "$work/log" >&2
        exit 1
    fi
    sleep 0.1
done
display=$(head -n 1 "$work/display")

DISPLAY=":$display" QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$work" \
    timeout -k 5 150 "$@"

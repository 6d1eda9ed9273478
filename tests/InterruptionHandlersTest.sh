#!/usr/bin/env bash
# Each window program takes SIGINT, SIGTERM and SIGHUP into its own hands once it runs, so
# that an interrupted save leaves no file behind and no file cut, and still ends by the
# signal when no save is running.
# Usage: InterruptionHandlersTest.sh PROGRAM...
set -uo pipefail
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}
# Job control: a program started in the background otherwise starts with SIGINT ignored,
# and an ignored signal stays ignored.
set -m
for program in "$@"; do
    name=$(basename "$program")
    QT_QPA_PLATFORM=offscreen "$program" >/dev/null 2>&1 &
    pid=$!
    # Up once its window's threads run.
    for _ in $(seq 100); do
        threads=$(sed -n 's/^Threads:\s*//p' "/proc/$pid/status" 2>/dev/null)
        [ "${threads:-0}" -ge 2 ] && break
        sleep 0.1
    done
    caught=$(sed -n 's/^SigCgt:\s*//p' "/proc/$pid/status")
    for signal in 1 2 15; do
        (((0x$caught >> (signal - 1)) & 1)) || fail "$name does not catch signal $signal"
    done
    kill -TERM "$pid"
    wait "$pid"
    status=$?
    [ "$status" = 143 ] || fail "$name ended with $status after SIGTERM, not by the signal"
done
[ "$failures" = 0 ] && echo "every window catches the interruptions and ends by them"
exit $((failures > 0))

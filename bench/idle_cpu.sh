#!/usr/bin/env bash
# Starts Quillmaze offscreen, leaves it on the start screen for 10 seconds and prints the
# fraction of one core it used over that time (from the process's own CPU time).
# Usage: bench/idle_cpu.sh [path/to/quillmaze] [seconds]
set -euo pipefail
bin=${1:-build/release/src/quillmaze}
seconds=${2:-10}
[ -x "$bin" ] || { echo "no executable at $bin (build it first: ./scripts/run.sh builds build/release)" >&2; exit 2; }

home=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null || true; rm -rf "$home"' EXIT
QT_QPA_PLATFORM=offscreen QUILLMAZE_HOME="$home" "$bin" >/dev/null 2>&1 &
pid=$!
sleep 13  # start-up and the title sequence (about 11 s) are not idle time

ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
hz=$(getconf CLK_TCK)
before=$(ticks)
sleep "$seconds"
after=$(ticks)
kill -0 "$pid" 2>/dev/null || { echo "Quillmaze ended early" >&2; exit 1; }
awk -v b="$before" -v a="$after" -v hz="$hz" -v s="$seconds" \
  'BEGIN { f = (a - b) / hz / s; printf "idle CPU on the start screen: %.2f %% of one core over %d s (target: under 1 %%)\n", f * 100, s }'

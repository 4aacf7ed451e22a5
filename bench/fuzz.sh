#!/usr/bin/env bash
# Runs every fuzz harness for a given time, or a given number of inputs, and prints for each the
# executions, the time and the findings (inputs that crashed, leaked, hung or allocated without
# bound; libFuzzer stops a harness at its first).
#
#   bench/fuzz.sh [seconds-per-harness | -runs N] [-j harnesses-at-once] [-workers N] [harness...]
#
# Default: 60 seconds each, every harness, all at once. -workers N runs each harness as N
# processes at once, each for the time or the inputs given, with seeds one apart, sharing one
# corpus; their logs are <build>/bench/<harness>/fuzz-<k>.log. Builds build/fuzz (clang-14 with libFuzzer) first,
# or the folder QM_FUZZ_BUILD names.
# Each run starts from the seeds, the example puzzles and the saved findings with a fixed seed
# (QM_FUZZ_SEED, default 1); what it adds is kept in <build>/bench/<harness>/corpus and its
# findings in <build>/bench/<harness>/findings, to be copied into fuzz/regressions/<harness>/.
set -euo pipefail
cd "$(dirname "$0")/.."

limit=(-max_total_time=60)
jobs=6
workers=1
harnesses=()
while [ $# -gt 0 ]; do
  case $1 in
    -runs) limit=(-runs="$2"); shift 2 ;;
    -j) jobs=$2; shift 2 ;;
    -workers) workers=$2; shift 2 ;;
    [0-9]*) limit=(-max_total_time="$1"); shift ;;
    puzzle|dib|wave|wordlist|clipboard|draw) harnesses+=("$1"); shift ;;
    *) echo "usage: bench/fuzz.sh [seconds-per-harness | -runs N] [-j harnesses-at-once] [-workers N] [harness...]" >&2; exit 2 ;;
  esac
done
[ ${#harnesses[@]} -gt 0 ] || harnesses=(puzzle dib wave wordlist clipboard draw)

build=${QM_FUZZ_BUILD:-build/fuzz}
cmake -S . -B "$build" -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=Debug -DQM_FUZZ=ON \
  -DQM_BUILD_TESTS=OFF -DQM_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --target qm_fuzz -j"$(( $(nproc) < 8 ? $(nproc) : 8 ))" >/dev/null
build=$(realpath "$build")
root=$PWD

export QT_QPA_PLATFORM=offscreen
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
# The longest input of each harness and its time limit for one input, as the bounded runs have
# them (fuzz/CMakeLists.txt).
declare -A max_len=([puzzle]=16384 [dib]=8192 [wave]=4096 [wordlist]=2100 [clipboard]=16384 [draw]=16384)
declare -A timeout=([puzzle]=10 [dib]=10 [wave]=10 [wordlist]=10 [clipboard]=10 [draw]=5)

run() {
  local name=$1 out=$build/bench/$1
  rm -rf "$out"
  mkdir -p "$out/corpus" "$out/findings"
  local dirs=("$build/fuzz-seeds/$name")
  [ -d "fuzz/regressions/$name" ] && dirs+=("$root/fuzz/regressions/$name")
  [ "$name" = draw ] && dirs+=("$build/fuzz-seeds/puzzle")
  [ "$name" = puzzle ] || [ "$name" = draw ] && dirs+=("$build/src/Puzzles")
  # Each process of a harness with a seed of its own, all adding to one corpus (which each
  # reads again from time to time).
  local seed=${QM_FUZZ_SEED:-1} k
  for ((k = 0; k < workers; k++)); do
    "$build/fuzz/qm_fuzz_$name" -seed=$((seed + k)) -dict="$root/fuzz/$name.dict" \
      -max_len="${max_len[$name]}" -rss_limit_mb=2048 -timeout="${timeout[$name]}" -print_final_stats=1 \
      -artifact_prefix="$out/findings/" "${limit[@]}" "$out/corpus" "${dirs[@]}" >"$out/fuzz-$k.log" 2>&1 &
  done
  wait
}

# Executions, seconds and whether it ended, summed over the logs of one harness's processes.
tally() {
  local out=$1 runs=0 seconds=0 finished=1 log line
  for log in "$out"/fuzz-*.log; do
    [ -f "$log" ] || continue
    line=$(grep -E '^Done [0-9]+ runs in [0-9]+ second' "$log" | tail -n 1 || true)
    if [ -z "$line" ]; then
      # No final line: the run stopped at a finding; its last status line says how far it came.
      runs=$((runs + $(grep -oE '^#[0-9]+' "$log" | tail -n 1 | tr -d '#' || echo 0)))
      finished=0
      continue
    fi
    runs=$((runs + $(sed -E 's/^Done ([0-9]+) runs.*/\1/' <<<"$line")))
    local s
    s=$(sed -E 's/.* in ([0-9]+) second.*/\1/' <<<"$line")
    [ "$s" -gt "$seconds" ] && seconds=$s
  done
  echo "$runs $seconds $finished"
}

for name in "${harnesses[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
  run "$name" &
done
wait

printf '%-10s %12s %9s %10s %9s\n' harness executions seconds "exec/s" findings
for name in "${harnesses[@]}"; do
  out=$build/bench/$name
  read -r runs seconds finished < <(tally "$out")
  findings=$(find "$out/findings" -type f | wc -l)
  [ "$finished" = 1 ] || seconds="-"
  rate="-"
  [ "$seconds" != "-" ] && [ "${seconds:-0}" -gt 0 ] && rate=$((runs / seconds))
  printf '%-10s %12s %9s %10s %9s\n' "$name" "${runs:-?}" "$seconds" "$rate" "$findings"
done

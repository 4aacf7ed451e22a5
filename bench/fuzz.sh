#!/usr/bin/env bash
# Runs every fuzz harness for a given time, or a given number of inputs, and prints for each the
# executions, the time and the findings (inputs that crashed, leaked, hung or allocated without
# bound; libFuzzer stops a harness at its first).
#
#   bench/fuzz.sh [seconds-per-harness | -runs N] [-j harnesses-at-once]
#
# Default: 60 seconds each, all five at once. Builds build/fuzz (clang-14 with libFuzzer) first,
# or the folder QM_FUZZ_BUILD names.
# Each run starts from the seeds, the example puzzles and the saved findings with a fixed seed
# (QM_FUZZ_SEED, default 1); what it adds is kept in <build>/bench/<harness>/corpus and its
# findings in <build>/bench/<harness>/findings, to be copied into fuzz/regressions/<harness>/.
set -euo pipefail
cd "$(dirname "$0")/.."

limit=(-max_total_time=60)
jobs=5
while [ $# -gt 0 ]; do
  case $1 in
    -runs) limit=(-runs="$2"); shift 2 ;;
    -j) jobs=$2; shift 2 ;;
    [0-9]*) limit=(-max_total_time="$1"); shift ;;
    *) echo "usage: bench/fuzz.sh [seconds-per-harness | -runs N] [-j harnesses-at-once]" >&2; exit 2 ;;
  esac
done

build=${QM_FUZZ_BUILD:-build/fuzz}
cmake -S . -B "$build" -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=Debug -DQM_FUZZ=ON \
  -DQM_BUILD_TESTS=OFF -DQM_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --target qm_fuzz -j"$(( $(nproc) < 8 ? $(nproc) : 8 ))" >/dev/null

export QT_QPA_PLATFORM=offscreen
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
# The longest input of each harness, as the bounded runs have it (fuzz/CMakeLists.txt).
declare -A max_len=([puzzle]=16384 [dib]=8192 [wave]=4096 [wordlist]=2100 [clipboard]=16384)
harnesses=(puzzle dib wave wordlist clipboard)

run() {
  local name=$1 out=$build/bench/$1
  rm -rf "$out"
  mkdir -p "$out/corpus" "$out/findings"
  local dirs=("$build/fuzz-seeds/$name")
  [ -d "fuzz/regressions/$name" ] && dirs+=("fuzz/regressions/$name")
  [ "$name" = puzzle ] && dirs+=("$build/src/Puzzles")
  "$build/fuzz/qm_fuzz_$name" -seed="${QM_FUZZ_SEED:-1}" -dict="fuzz/$name.dict" -max_len="${max_len[$name]}" \
    -rss_limit_mb=2048 -timeout=10 -print_final_stats=1 -artifact_prefix="$out/findings/" "${limit[@]}" \
    "$out/corpus" "${dirs[@]}" >"$out/log" 2>&1 || true
}

for name in "${harnesses[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
  run "$name" &
done
wait

printf '%-10s %12s %9s %10s %9s\n' harness executions seconds "exec/s" findings
for name in "${harnesses[@]}"; do
  out=$build/bench/$name
  line=$(grep -E '^Done [0-9]+ runs in [0-9]+ second' "$out/log" | tail -n 1 || true)
  runs=$(sed -E 's/^Done ([0-9]+) runs.*/\1/' <<<"$line")
  seconds=$(sed -E 's/.* in ([0-9]+) second.*/\1/' <<<"$line")
  findings=$(find "$out/findings" -type f | wc -l)
  if [ -z "$line" ]; then
    # No final line: the run stopped at a finding; its last status line says how far it came.
    runs=$(grep -oE '^#[0-9]+' "$out/log" | tail -n 1 | tr -d '#')
    seconds="-"
  fi
  rate="-"
  [ "$seconds" != "-" ] && [ "${seconds:-0}" -gt 0 ] && rate=$((runs / seconds))
  printf '%-10s %12s %9s %10s %9s\n' "$name" "${runs:-?}" "$seconds" "$rate" "$findings"
done

#!/usr/bin/env bash
# One bounded fuzz run, as a test: fuzz/run.sh <fuzzer> <dictionary> <work folder> [flags] [folders]
#
# Arguments starting with "-" go to libFuzzer after the fixed ones; the folders (missing ones are
# skipped) are read as the starting corpus, the work folder's corpus/ takes what the run adds and
# its findings/ any input that crashed, leaked, hung or allocated without bound. The seed is fixed,
# so a run is repeatable. Fails, with the end of libFuzzer's log, on a finding.
set -uo pipefail
fuzzer=$1 dict=$2 work=$3
shift 3
flags=()
dirs=()
for arg in "$@"; do
  case $arg in
    -*) flags+=("$arg") ;;
    *) [ -d "$arg" ] && dirs+=("$arg") ;;
  esac
done
rm -rf "$work"
mkdir -p "$work/corpus" "$work/findings"
"$fuzzer" -seed=1 -dict="$dict" -rss_limit_mb=2048 -timeout=10 -print_final_stats=1 \
  -artifact_prefix="$work/findings/" "${flags[@]}" "$work/corpus" "${dirs[@]}" >"$work/log" 2>&1
status=$?
findings=$(find "$work/findings" -type f | wc -l)
done_line=$(grep -E '^Done [0-9]+ runs in [0-9]+ second' "$work/log" | tail -n 1)
if [ "$status" -ne 0 ] || [ "$findings" -ne 0 ] || [ -z "$done_line" ]; then
  tail -n 60 "$work/log"
  echo "$(basename "$fuzzer"): exit status $status, $findings finding(s) in $work/findings" >&2
  exit 1
fi
echo "$(basename "$fuzzer"): $done_line"

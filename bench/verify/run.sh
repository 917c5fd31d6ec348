#!/usr/bin/env bash
# The race service's checks on one core, on each track: genuine ten-lap uploads driven again
# from their controls, whole single races with the computer drivers driven again, and older
# games' uploads judged by their path. Usage: bench/verify/run.sh BUILD_DIR [FILTER]
set -euo pipefail
build=${1:-build}
if [ ! -x "$build/verify_bench" ]; then
  echo "verify_bench is not built in $build" >&2
  exit 1
fi
. "$(dirname "$0")/../busy.sh"
mark=$(busy_mark)
filter=${2:-.}
taskset -c 0 "$build/verify_bench" --benchmark_counters_tabular=true --benchmark_filter="$filter" 2>/dev/null ||
  "$build/verify_bench" --benchmark_counters_tabular=true --benchmark_filter="$filter"
busy_note "$mark"
busy_summary

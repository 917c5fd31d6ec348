#!/usr/bin/env bash
# Uploads the race service verifies per second on one core, a typical race of about 900
# samples on each track. Usage: bench/verify/run.sh BUILD_DIR
set -euo pipefail
build=${1:-build}
if [ ! -x "$build/verify_bench" ]; then
  echo "verify_bench is not built in $build" >&2
  exit 1
fi
. "$(dirname "$0")/../busy.sh"
mark=$(busy_mark)
taskset -c 0 "$build/verify_bench" --benchmark_counters_tabular=true 2>/dev/null ||
  "$build/verify_bench" --benchmark_counters_tabular=true
busy_note "$mark"
busy_summary

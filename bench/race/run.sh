#!/usr/bin/env bash
# Frames per second of a simulated 4-car, 10-lap race with the autopilot, one core.
# Usage: bench/race/run.sh BUILD_DIR
set -euo pipefail
build=${1:-build}
if [ ! -x "$build/race_bench" ]; then
  echo "race_bench is not built in $build" >&2
  exit 1
fi
taskset -c 0 "$build/race_bench" --benchmark_counters_tabular=true 2>/dev/null ||
  "$build/race_bench" --benchmark_counters_tabular=true

#!/usr/bin/env bash
# Frames per second of a simulated 4-car, 10-lap race with the autopilot, one core: the race's
# rules alone and the whole race scene (goal: 100,000 frames per CPU second or more).
# Usage: bench/race/run.sh BUILD_DIR
set -euo pipefail
build=${1:-build}
if [ ! -x "$build/race_bench" ]; then
  echo "race_bench is not built in $build" >&2
  exit 1
fi
. "$(dirname "$0")/../busy.sh"
results=$(mktemp /tmp/durnholt-race-bench.XXXXXX)
trap 'rm -f "$results"' EXIT
mark=$(busy_mark)
flags=(--benchmark_counters_tabular=true --benchmark_out="$results" --benchmark_out_format=json)
taskset -c 0 "$build/race_bench" "${flags[@]}" 2>/dev/null || "$build/race_bench" "${flags[@]}"
busy_note "$mark"
read -r slowest rules <<<"$(python3 -c 'import json, sys
runs = json.load(open(sys.argv[1]))["benchmarks"]
def slowest(prefix):
    return round(min(r["frames_per_cpu_s"] for r in runs if r["name"].startswith(prefix)))
print(slowest("RaceScene"), slowest("RaceRules"))' "$results")"
busy_goal "$mark" "the race scene at 100,000 frames per CPU second or more (slowest run: $slowest; the race's rules alone in the same run: $rules)" \
  "$(busy_holds "$slowest" '>=' 100000)"
busy_summary

#!/usr/bin/env bash
# Races driven again from their inputs per second on one core (goal: 300 ten-lap ghost races or
# more, the world built each time), ten-lap races against the computer drivers, and the bytes
# of a race's inputs against its recording. Usage: bench/race/redrive.sh BUILD_DIR
set -euo pipefail
build=${1:-build}
[ -x "$build/redrive_bench" ] || { echo "redrive_bench is not built in $build" >&2; exit 1; }
. "$(dirname "$0")/../busy.sh"
results=$(mktemp /tmp/durnholt-redrive-bench.XXXXXX)
trap 'rm -f "$results"' EXIT
mark=$(busy_mark)
flags=(--benchmark_counters_tabular=true --benchmark_out="$results" --benchmark_out_format=json)
taskset -c 0 "$build/redrive_bench" "${flags[@]}" 2>/dev/null || "$build/redrive_bench" "${flags[@]}"
busy_note "$mark"
read -r slowest single <<<"$(python3 -c 'import json, sys
runs = json.load(open(sys.argv[1]))["benchmarks"]
def slowest(prefix):
    return round(min(r["redrives_per_s"] for r in runs if r["name"].startswith(prefix)))
print(slowest("RedriveGhostRace"), slowest("RedriveSingleRace"))' "$results")"
busy_goal "$mark" "ten-lap races driven again at 300 a second or more on one core (slowest: $slowest; races against the computer drivers in the same run: $single)" \
  "$(busy_holds "$slowest" '>=' 300)"
busy_summary

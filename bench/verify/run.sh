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
results=$(mktemp /tmp/durnholt-verify-bench.XXXXXX)
trap 'rm -f "$results"' EXIT
mark=$(busy_mark)
filter=${2:-.}
flags=(--benchmark_counters_tabular=true --benchmark_filter="$filter" --benchmark_out="$results"
  --benchmark_out_format=json)
taskset -c 0 "$build/verify_bench" "${flags[@]}" 2>/dev/null || "$build/verify_bench" "${flags[@]}"
busy_note "$mark"
# The goal (genuine uploads driven again at 300 a second or more on one core, the slowest
# track's), beside the older games' path check of the same run.
read -r slowest checked <<<"$(python3 -c 'import json, sys
runs = [r for r in json.load(open(sys.argv[1]))["benchmarks"] if r.get("run_type", "iteration") == "iteration"]
def slowest(prefix):
    # one race each iteration: a second of CPU over the CPU time of one
    seconds = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}
    rates = [1 / (r["cpu_time"] * seconds[r["time_unit"]]) for r in runs if r["name"].startswith(prefix)]
    return str(round(min(rates))) if rates else "-"
print(slowest("UploadDrivenAgain"), slowest("UploadPathChecked"))' "$results")"
if [ "$slowest" != "-" ]; then
  busy_goal "$mark" "genuine uploads driven again at 300 a second or more on one core (slowest track: $slowest a second; older games' path check in the same run: $checked a second)" \
    "$(busy_holds "$slowest" '>=' 300)"
fi
busy_summary

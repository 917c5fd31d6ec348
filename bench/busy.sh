# How busy the machine was while a benchmark ran, for every benchmark's script to source:
#   . "$(dirname "$0")/../busy.sh"       (or the path from the repository's root, bench/busy.sh)
# Sourcing it marks the benchmark's processes (every process started from here on carries
# DURNHOLT_BENCH_RUN) and starts a sampler of /proc that ends with the script. Then:
#   mark=$(busy_mark)                 before a case
#   busy_note "$mark"                 after it: nothing on a quiet machine, otherwise
#                                     "  [busy machine: not a measurement: ...]" to print beside the figure
#   busy_goal "$mark" TEXT MET        prints "TEXT: met", "TEXT: NOT met" or "TEXT: busy machine:
#                                     not a measurement", MET being "yes" when the figure meets it
#   busy_holds VALUE OP LIMIT         "yes" or "no" (OP: >= > <= <), for busy_goal's MET
#   busy_summary                      one line for the whole run since the source: load average and
#                                     the other processes' share of the cores (run it last)
# BENCH_QUIET_CORES (0.5): the cores other processes may use on average for a quiet machine.
_busy_here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
export DURNHOLT_BENCH_RUN="${DURNHOLT_BENCH_RUN:-$$.$RANDOM$RANDOM}"
_busy_samples=$(mktemp /tmp/durnholt-busy.XXXXXX)
_busy_start=$(date +%s.%N)
python3 "$_busy_here/busy.py" sample "$_busy_samples" $$ "$DURNHOLT_BENCH_RUN" </dev/null >/dev/null 2>&1 &
disown $! 2>/dev/null || true
sleep 1  # two samples before the first case

busy_mark() { date +%s.%N; }

# "quiet|busy OTHERS PEAK LOAD CORES" for the window since mark $1.
_busy_window() { python3 "$_busy_here/busy.py" window "$_busy_samples" "$1" "${BENCH_QUIET_CORES:-0.5}"; }

_busy_words() {  # OTHERS PEAK LOAD CORES
  echo "other processes used $1 of $4 cores (peak $2), load average $3"
}

busy_note() {
  local verdict others peak load cores
  read -r verdict others peak load cores <<<"$(_busy_window "$1")"
  [ "$verdict" = busy ] && echo "  [busy machine: not a measurement: $(_busy_words "$others" "$peak" "$load" "$cores")]"
  return 0
}

busy_goal() {
  local verdict others peak load cores
  read -r verdict others peak load cores <<<"$(_busy_window "$1")"
  if [ "$verdict" = busy ]; then
    echo "$2: busy machine: not a measurement ($(_busy_words "$others" "$peak" "$load" "$cores"))"
  elif [ "$3" = yes ]; then
    echo "$2: met"
  else
    echo "$2: NOT met"
  fi
}

busy_holds() {
  awk -v v="$1" -v op="$2" -v l="$3" 'BEGIN {
    ok = (op == ">=") ? v >= l : (op == ">") ? v > l : (op == "<=") ? v <= l : v < l
    print ((v != "" && ok) ? "yes" : "no") }'
}

busy_summary() {
  local verdict others peak load cores
  read -r verdict others peak load cores <<<"$(_busy_window "$_busy_start")"
  local now; now=$(cut -d' ' -f1-3 /proc/loadavg)
  if [ "$verdict" = busy ]; then
    echo "machine: BUSY, the figures above are not measurements: $(_busy_words "$others" "$peak" "$load" "$cores"); load average now $now"
  else
    echo "machine: quiet: $(_busy_words "$others" "$peak" "$load" "$cores"); load average now $now"
  fi
}

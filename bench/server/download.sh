#!/usr/bin/env bash
# The download of one recording from the race service beside nginx serving the same bytes as a
# static file, over the same connections, each server on the same cores of its own and wrk on
# cores of its own: the servers, not the load generator, are what is measured. The service and
# nginx take turns, ROUNDS (3) times each; the better turn of each is compared, and each turn
# prints the processor time per request the server spent (all its threads, from /proc).
# Usage: bench/server/download.sh BUILD_DIR
# Alone it seeds a small SQLite store of its own; bench/server/run.sh hands it its store instead
# (DATABASE: a --db value, RACE_ID, RECORDING: the file of that race's recording).
# Settings: SERVER_CPUS (4: the cores each server gets, nginx running as many workers),
# WRK_CPUS (8: wrk's cores and threads), SECONDS_PER_RUN (5), CONNECTIONS (64), ROUNDS (3),
# RECORDING_BYTES (30720, for the store it seeds), SERVER_ARGS (extra options of durnholt-server).
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
seconds=${SECONDS_PER_RUN:-5}
connections=${CONNECTIONS:-64}
recording_bytes=${RECORDING_BYTES:-30720}
cores=$(nproc)
server_count=${SERVER_CPUS:-4}
wrk_count=${WRK_CPUS:-8}
[ $((server_count + wrk_count)) -le "$cores" ] || {
  wrk_count=$((cores - server_count))
  [ "$wrk_count" -ge 1 ] || { echo "bench/server/download: SERVER_CPUS is more than the $cores cores"; exit 2; }
}
server_cpus="0-$((server_count - 1))"
wrk_cpus="$server_count-$((server_count + wrk_count - 1))"
for tool in wrk nginx taskset curl; do
  command -v "$tool" >/dev/null || { echo "bench/server/download: $tool is not installed (scripts/packages.txt)"; exit 1; }
done

. "$here/../busy.sh"
work=$(mktemp -d /tmp/durnholt-bench-download.XXXXXX)
server_pid=""; nginx_pid=""
cleanup() {
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null || true
  [ -n "$nginx_pid" ] && kill "$nginx_pid" 2>/dev/null && wait "$nginx_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

alone=0
if [ -z "${DATABASE:-}" ]; then
  alone=1
  [ -x "$build/server_bench_seed" ] || { echo "bench/server/download: build server_bench_seed in $build first"; exit 1; }
  DATABASE="$work/races.db"
  RECORDING="$work/races.db.recording"
  RACE_ID=$(SEED_RECORDING_FILE="$RECORDING" "$build/server_bench_seed" "$DATABASE" 2000 "$recording_bytes")
fi

# wrk comes from one address: the per-address connection cap would turn most of it away.
# shellcheck disable=SC2086
# One I/O thread per core it has, as nginx runs one worker per core.
taskset -c "$server_cpus" "$build/durnholt-server" --listen 127.0.0.1:0 --db "$DATABASE" \
  --port-file "$work/port" --io-threads "$server_count" ${SERVER_ARGS---per-address 0} 2>/dev/null &
server_pid=$!
for _ in $(seq 600); do [ -s "$work/port" ] && break; sleep 0.05; done
[ -s "$work/port" ] || { echo "bench/server/download: the service did not start"; exit 1; }
server_port=$(cat "$work/port")

mkdir -p "$work/www" "$work/nginx"
cp "$RECORDING" "$work/www/race.txt"
chmod 755 "$work" "$work/www"; chmod 644 "$work/www/race.txt"
nginx_port=""
while [ -z "$nginx_port" ]; do
  port=$((20000 + RANDOM % 12000))
  (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null || nginx_port=$port
done
cat >"$work/nginx/nginx.conf" <<CONF
daemon off;
worker_processes $server_count;
pid $work/nginx/nginx.pid;
error_log $work/nginx/error.log;
events { worker_connections 4096; }
http {
  access_log /dev/null;
  sendfile on;
  tcp_nopush on;
  keepalive_requests 1000000;
  client_body_temp_path $work/nginx/body;
  proxy_temp_path $work/nginx/proxy;
  fastcgi_temp_path $work/nginx/fastcgi;
  uwsgi_temp_path $work/nginx/uwsgi;
  scgi_temp_path $work/nginx/scgi;
  types { text/plain txt; }
  server { listen 127.0.0.1:$nginx_port; root $work/www; }
}
CONF
taskset -c "$server_cpus" nginx -p "$work/nginx" -c "$work/nginx/nginx.conf" &
nginx_pid=$!
for _ in $(seq 200); do (exec 3<>"/dev/tcp/127.0.0.1/$nginx_port") 2>/dev/null && break; sleep 0.05; done

download_url="http://127.0.0.1:$server_port/marlok2/download.php?RaceID=$RACE_ID"
cmp -s <(curl -s "$download_url") "$work/www/race.txt" ||
  { echo "bench/server/download: the service's download differs from the file"; exit 1; }

# Clock ticks a process and its children (nginx's workers) have run so far.
ticks() {
  local total=0 pid
  for pid in "$1" $(pgrep -P "$1" || true); do
    total=$((total + $(awk '{print $14 + $15}' "/proc/$pid/stat" 2>/dev/null || echo 0)))
  done
  echo "$total"
}

# "requests/s p99 us-per-request" for one turn of wrk against URL, the server being PID.
measure() {  # URL PID
  local before after out
  before=$(ticks "$2")
  out=$(taskset -c "$wrk_cpus" wrk -t"$wrk_count" -c"$connections" -d"${seconds}s" --latency "$1")
  after=$(ticks "$2")
  local rps p99 count errors
  rps=$(awk '/^Requests\/sec:/ {print $2}' <<<"$out")
  p99=$(awk '$1 == "99%" {print $2}' <<<"$out")
  count=$(awk '/requests in/ {print $1}' <<<"$out")
  errors=$(grep -E 'Non-2xx|Socket errors' <<<"$out" | tr -s ' ' | paste -sd';' - || true)
  local cpu
  cpu=$(awk -v t=$((after - before)) -v n="$count" -v hz="$(getconf CLK_TCK)" 'BEGIN {printf "%.2f", t * 1e6 / hz / n}')
  echo "$rps $p99 $cpu ${errors:-}"
}

printf '\ndownload beside nginx: each server on cores %s (nginx %s workers), wrk on cores %s (%s threads), %s connections, %s s per turn\n' \
  "$server_cpus" "$server_count" "$wrk_cpus" "$wrk_count" "$connections" "$seconds"
printf '%-50s %12s %10s %14s\n' "case" "requests/s" "p99" "CPU/request"
report() {
  read -r rps p99 cpu rest <<<"$2"
  printf '%-50s %12s %10s %11s us %s%s\n' "$1" "$rps" "$p99" "$cpu" "$rest" "$(busy_note "$3")"
}
better() { awk -v a="${1%% *}" -v b="${2%% *}" 'BEGIN {exit !(a + 0 >= b + 0)}' && echo "$1" || echo "$2"; }
mark=$(busy_mark)
download="0"; static="0"
for round in $(seq "${ROUNDS:-3}"); do
  turn=$(busy_mark)
  one=$(measure "$download_url" "$server_pid")
  report "download of the recording (service), round $round" "$one" "$turn"
  download=$(better "$one" "$download")
  turn=$(busy_mark)
  one=$(measure "http://127.0.0.1:$nginx_port/race.txt" "$nginx_pid")
  report "the same bytes as a static file (nginx), round $round" "$one" "$turn"
  static=$(better "$one" "$static")
done

read -r download_rps download_p99 download_cpu _ <<<"$download"
read -r static_rps static_p99 static_cpu _ <<<"$static"
# Judged on the figures themselves: a ratio rounded up to 1.00 is not as fast.
ratio=$(awk -v a="$download_rps" -v b="$static_rps" 'BEGIN {printf "%.3f", a / b}')
busy_goal "$mark" "download as fast as nginx serving the same bytes on the same $server_count cores: $download_rps (p99 $download_p99, $download_cpu us CPU each) beside nginx's $static_rps (p99 $static_p99, $static_cpu us), $ratio" \
  "$(busy_holds "$download_rps" '>=' "$static_rps")"
[ "$alone" = 1 ] && busy_summary  # run.sh sums up its whole run itself
exit 0

#!/usr/bin/env bash
# The race service at scale: wrk on loopback against 1,000,000 stored races with recordings of
# about 17 KB, on SQLite and on PostgreSQL, straight and through nginx (deploy/nginx's proxy
# rules) with one and with three instances on one PostgreSQL. Cases: the race list (track 3,
# page 1), a random track and page, a search for a random player's name, the download of a
# random race, and uploads that pass the service's checks.
# Straight to one instance, it has the whole machine. Behind nginx each instance runs on
# CPU_PER_INSTANCE cores of its own (taskset), as if on a machine of its own, so one and three
# instances compare as one and three machines; PostgreSQL, nginx and wrk share the rest.
# Usage: bench/server/scale.sh BUILD_DIR
# Needs about 30 GB free in /tmp for a million races.
# Settings: SCALE_RACES (1000000), RECORDING_BYTES (17000), SECONDS_PER_RUN (5), CONNECTIONS (64),
# WRK_THREADS (4), CPU_PER_INSTANCE (3), PG_SHARED_BUFFERS (2GB).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$(cd "${1:-build}" && pwd)
races=${SCALE_RACES:-1000000}
bytes=${RECORDING_BYTES:-17000}
seconds=${SECONDS_PER_RUN:-5}
connections=${CONNECTIONS:-64}
wrk_threads=${WRK_THREADS:-4}
cpu_per_instance=${CPU_PER_INSTANCE:-3}
cores=$(nproc)

for tool in wrk nginx taskset psql; do
  command -v "$tool" >/dev/null || { echo "bench/server: $tool is not installed"; exit 1; }
done
for binary in durnholt-server server_bench_seed server_bench_uploads; do
  [ -x "$build/$binary" ] || { echo "bench/server: build $binary in $build first"; exit 1; }
done
[ "$cores" -ge $((3 * cpu_per_instance + 3)) ] ||
  { echo "bench/server: $cores cores are too few for three instances of $cpu_per_instance"; exit 1; }

# Both databases at once: about 17 KB and 9 KB a race.
need_kb=$((races * 30))
free_kb=$(df -Pk /tmp | awk 'NR == 2 {print $4}')
[ "$free_kb" -gt "$need_kb" ] ||
  { echo "bench/server: $((need_kb / 1048576)) GB free in /tmp wanted, $((free_kb / 1048576)) GB there"; exit 1; }

work=$(mktemp -d /tmp/durnholt-bench-scale.XXXXXX)
chmod 755 "$work"
pids=()
nginx_pid=""
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null || true; done
  [ -n "$nginx_pid" ] && kill -QUIT "$nginx_pid" 2>/dev/null && wait "$nginx_pid" 2>/dev/null || true
  "$root/scripts/pg-cluster" stop "$work/pg" || true
  rm -rf "$work"
}
trap cleanup EXIT

free_port() {
  local port
  while true; do
    port=$((20000 + RANDOM % 12000))  # below the ephemeral ports that wrk's connections take
    (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null || { echo "$port"; return; }
  done
}
wait_port() { for _ in $(seq 400); do (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null && return 0; sleep 0.05; done; return 1; }
elapsed() { awk -v a="$1" -v b="$(date +%s.%N)" 'BEGIN {printf "%.0f", b - a}'; }

# PostgreSQL as a server would run it: fsync on, a cache for the hot pages.
PG_FAST=0 PG_CONF="-c shared_buffers=${PG_SHARED_BUFFERS:-2GB} -c max_connections=400 -c checkpoint_timeout=30min -c max_wal_size=8GB" \
  "$root/scripts/pg-cluster" start "$work/pg"
admin=$(cat "$work/pg/url")
pg="${admin%/postgres}/bench"
psql -q "$admin" -c "CREATE DATABASE bench"

echo "seeding $races races with ${bytes}-byte recordings"
t=$(date +%s.%N)
"$build/server_bench_seed" "$work/races.db" "$races" "$bytes" >/dev/null
echo "  SQLite: $(elapsed "$t") s, $(du -h "$work/races.db" | cut -f1)"
t=$(date +%s.%N)
"$build/server_bench_seed" "$pg" "$races" "$bytes" >/dev/null
echo "  PostgreSQL: $(elapsed "$t") s, $(psql -At "$pg" -c "SELECT pg_size_pretty(pg_database_size('bench'))")"
"$build/server_bench_uploads" "$work/uploads.txt"

players=$(( (races + 9) / 10 ))
cat > "$work/list.lua" <<'LUA'
wrk.method = "POST"
wrk.headers["Content-Type"] = "application/x-www-form-urlencoded"
wrk.body = "CarType=4&CurrentTrack=3&NumLaps=10&Page=1"
LUA
cat > "$work/list-pages.lua" <<'LUA'
wrk.method = "POST"
wrk.headers["Content-Type"] = "application/x-www-form-urlencoded"
request = function()
  local body = "CarType=4&CurrentTrack=" .. math.random(1, 10) .. "&NumLaps=10&Page=" .. math.random(1, 2000)
  return wrk.format(nil, nil, nil, body)
end
LUA
cat > "$work/search.lua" <<LUA
wrk.method = "POST"
wrk.headers["Content-Type"] = "application/x-www-form-urlencoded"
request = function()
  local id = 4294967296 + math.random(0, $players - 1) * 7919
  return wrk.format(nil, nil, nil, "UserName=Player" .. (id + 100) .. "&NumLaps=10&Page=1&refresh=true")
end
LUA
cat > "$work/download.lua" <<LUA
request = function()
  return wrk.format("GET", "/marlok2/download.php?RaceID=" .. math.random(1, $races))
end
LUA
cat > "$work/upload.lua" <<LUA
wrk.method = "POST"
wrk.path = "/marlok2/create.php"
wrk.headers["Content-Type"] = "application/x-www-form-urlencoded"
local bodies = {}
for line in io.lines("$work/uploads.txt") do bodies[#bodies + 1] = line end
local next = 0
request = function()
  next = next % #bodies + 1
  return wrk.format(nil, nil, nil, bodies[next])
end
LUA

# Starts an instance on cores FIRST..FIRST+CPU_PER_INSTANCE-1 (every core when FIRST is
# "all"); sets `port`.
start_instance() {
  local db=$1 first=$2 name=$3
  local cpus="0-$((cores - 1))"
  [ "$first" != all ] && cpus="$first-$((first + cpu_per_instance - 1))"
  taskset -c "$cpus" "$build/durnholt-server" --listen 127.0.0.1:0 --db "$db" \
    --port-file "$work/$name.port" --per-address 0 --trusted-proxy 127.0.0.1 \
    --rate signup=0/1 --rate name=0/1 --rate upload=0/1 >"$work/$name.log" 2>&1 &
  pids+=($!)
  for _ in $(seq 2400); do [ -s "$work/$name.port" ] && break; sleep 0.05; done
  [ -s "$work/$name.port" ] || { echo "bench/server: instance $name did not start:"; cat "$work/$name.log"; exit 1; }
  port=$(head -1 "$work/$name.port")
}
stop_instances() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null || true; done
  pids=()
}
# Starts nginx in front of the given ports; sets `proxy`.
start_nginx() {
  proxy=$(free_port)
  mkdir -p "$work/nginx"
  {
    echo "daemon off; worker_processes 4; pid $work/nginx/nginx.pid; error_log $work/nginx/error.log;"
    echo "events { worker_connections 4096; }"
    echo "http { access_log off; client_body_temp_path $work/nginx/body; proxy_temp_path $work/nginx/proxy;"
    echo "  upstream durnholt_pool {"
    for upstream in "$@"; do echo "    server 127.0.0.1:$upstream max_fails=2 fail_timeout=5s;"; done
    echo "    keepalive 256; keepalive_timeout 10s; }"
    echo "  server { listen 127.0.0.1:$proxy; keepalive_requests 1000000;"
    echo "    location / { include $root/deploy/nginx/durnholt-proxy.conf; } } }"
  } > "$work/nginx/nginx.conf"
  taskset -c "$((3 * cpu_per_instance))-$((cores - 1))" nginx -p "$work/nginx/" -c "$work/nginx/nginx.conf" \
    >/dev/null 2>&1 &
  nginx_pid=$!
  wait_port "$proxy" || { echo "bench/server: nginx did not start:"; cat "$work/nginx/error.log"; exit 1; }
}
stop_nginx() { [ -n "$nginx_pid" ] && kill -QUIT "$nginx_pid" && wait "$nginx_pid" 2>/dev/null || true; nginx_pid=""; }

# Runs wrk (on the cores the instances behind nginx leave) and prints "requests/s p99 [errors]".
measure() {
  local out rps p99 errors
  out=$(taskset -c "$((3 * cpu_per_instance))-$((cores - 1))" \
    wrk -t"$wrk_threads" -c"$connections" -d"${seconds}s" --latency "$@")
  rps=$(awk '/^Requests\/sec:/ {print $2}' <<<"$out")
  p99=$(awk '$1 == "99%" {print $2}' <<<"$out")
  errors=$(grep -E 'Non-2xx|Socket errors' <<<"$out" | tr -s ' ' | paste -sd';' - || true)
  echo "$rps $p99 ${errors:-}"
}
report() { read -r rps p99 rest <<<"$2"; printf '%-52s %12s %10s %s\n' "$1" "$rps" "$p99" "$rest"; }

run_cases() {
  local label=$1 base=$2
  report "$label: race list, track 3 page 1" "$(measure -s "$work/list.lua" "$base/marlok2/getraces.php")"
  report "$label: race list, random track and page" "$(measure -s "$work/list-pages.lua" "$base/marlok2/getraces.php")"
  report "$label: search, a random player's name" "$(measure -s "$work/search.lua" "$base/marlok2/searchraces2.php")"
  report "$label: download, a random race" "$(measure -s "$work/download.lua" "$base")"
  report "$label: uploads (checked and committed)" "$(measure -s "$work/upload.lua" "$base")"
}

printf '\nwrk %s threads, %s connections, %s s per run; %s races; each instance on %s cores\n' \
  "$wrk_threads" "$connections" "$seconds" "$races" "$cpu_per_instance"
printf '%-52s %12s %10s\n' "case" "requests/s" "p99"

# Straight to one instance on the whole machine.
start_instance "$work/races.db" all sqlite
run_cases "SQLite, 1 instance" "http://127.0.0.1:$port"
stop_instances
start_instance "$pg" all pg
run_cases "PostgreSQL, 1 instance" "http://127.0.0.1:$port"
stop_instances

# Through nginx, each instance on cores of its own.
start_instance "$pg" 0 pg1
start_nginx "$port"
run_cases "PostgreSQL, nginx + 1 instance" "http://127.0.0.1:$proxy"
stop_nginx
ports=("$port")
for i in 1 2; do
  start_instance "$pg" $((i * cpu_per_instance)) "pg$((i + 1))"
  ports+=("$port")
done
start_nginx "${ports[@]}"
run_cases "PostgreSQL, nginx + 3 instances" "http://127.0.0.1:$proxy"
stop_nginx
stop_instances

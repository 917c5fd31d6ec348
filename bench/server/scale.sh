#!/usr/bin/env bash
# The race service at scale: wrk on loopback against 1,000,000 stored races with recordings of
# about 17 KB, on SQLite and on PostgreSQL, straight and through nginx (deploy/nginx's proxy
# rules) with one and with three instances on one PostgreSQL. Cases: the race list (track 3,
# page 1), a random track and page, a search for a random player's name, the download of a
# random race, and uploads that pass the service's checks.
# Every part runs on cores of its own (taskset), as if on a machine of its own: each instance
# on CPU_PER_INSTANCE cores, PostgreSQL on PG_CPUS, nginx on NGINX_CPUS and wrk on the rest,
# so one and three instances behind nginx compare as one and three machines, and after each
# case a line says how many of its cores each part used (a part that used all of its cores is
# where the set-up stops). Straight to one instance (no nginx), it has the cores of the three.
# Each result through three instances is printed beside one instance's from the same run.
# Usage: bench/server/scale.sh BUILD_DIR
# Needs about 30 GB free in /tmp for a million races.
# Settings: SCALE_RACES (1000000), RECORDING_BYTES (17000), SECONDS_PER_RUN (5), CONNECTIONS (64),
# WRK_THREADS (the cores wrk has), CPU_PER_INSTANCE (1), PG_CPUS (5), NGINX_CPUS (4),
# PG_SHARED_BUFFERS (2GB).
# The instances are what is scaled, so the rest has room for three of them: nginx costs about
# what an instance costs per request it passes on, so with two cores it was as fast as one
# instance of two and three instances could not be faster than one. On 15 cores: instances 0-2,
# PostgreSQL 3-7, nginx 8-11, wrk 12-14.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$(cd "${1:-build}" && pwd)
races=${SCALE_RACES:-1000000}
bytes=${RECORDING_BYTES:-17000}
seconds=${SECONDS_PER_RUN:-5}
connections=${CONNECTIONS:-64}
cpu_per_instance=${CPU_PER_INSTANCE:-1}
pg_count=${PG_CPUS:-5}
nginx_count=${NGINX_CPUS:-4}
cores=$(nproc)
# The cores of each part: the three instances first, then PostgreSQL, nginx, and wrk.
instance_cores=$((3 * cpu_per_instance))
pg_cpus="$instance_cores-$((instance_cores + pg_count - 1))"
nginx_first=$((instance_cores + pg_count))
nginx_cpus="$nginx_first-$((nginx_first + nginx_count - 1))"
wrk_first=$((nginx_first + nginx_count))
wrk_cpus="$wrk_first-$((cores - 1))"
wrk_count=$((cores - wrk_first))
wrk_threads=${WRK_THREADS:-$wrk_count}

for tool in wrk nginx taskset psql; do
  command -v "$tool" >/dev/null || { echo "bench/server: $tool is not installed"; exit 1; }
done
for binary in durnholt-server server_bench_seed server_bench_uploads; do
  [ -x "$build/$binary" ] || { echo "bench/server: build $binary in $build first"; exit 1; }
done
[ "$wrk_count" -ge 2 ] ||
  { echo "bench/server: $cores cores are too few for three instances of $cpu_per_instance, PostgreSQL's $pg_count, nginx's $nginx_count and wrk's 2"; exit 1; }

# Both databases at once: about 17 KB and 9 KB a race.
need_kb=$((races * 30))
free_kb=$(df -Pk /tmp | awk 'NR == 2 {print $4}')
[ "$free_kb" -gt "$need_kb" ] ||
  { echo "bench/server: $((need_kb / 1048576)) GB free in /tmp wanted, $((free_kb / 1048576)) GB there"; exit 1; }

. "$here/../busy.sh"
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
# Its processes keep the cores they are started on.
PG_FAST=0 PG_CONF="-c shared_buffers=${PG_SHARED_BUFFERS:-2GB} -c max_connections=400 -c checkpoint_timeout=30min -c max_wal_size=8GB" \
  taskset -c "$pg_cpus" "$root/scripts/pg-cluster" start "$work/pg"
pg_pid=$(head -1 "$(cat "$work/pg/data")/db/postmaster.pid")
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
  -- the seed names player p "Player" and 1,000,000,000 + p, a default name's form
  return wrk.format(nil, nil, nil, "UserName=Player" .. (1000000000 + math.random(0, $players - 1)) .. "&NumLaps=10&Page=1&refresh=true")
end
LUA
# Races 1 to 100 are left out: the upload case replaces ten of them (the seeded players 0 to 9,
# one race each, ids 1, 12, 23, ... 100), and a replaced race downloads NAN (404), as it should.
cat > "$work/download.lua" <<LUA
request = function()
  return wrk.format("GET", "/marlok2/download.php?RaceID=" .. math.random(101, $races))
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

# Starts an instance on cores FIRST..FIRST+CPU_PER_INSTANCE-1, behind nginx (which names the
# client); or straight, on the cores of all three, when FIRST is "all" (wrk is then the client:
# a trusted front that names nobody would have its uploads refused); sets `port`.
start_instance() {
  local db=$1 first=$2 name=$3
  local cpus="0-$((instance_cores - 1))" front=()
  [ "$first" != all ] && cpus="$first-$((first + cpu_per_instance - 1))" && front=(--trusted-proxy 127.0.0.1)
  taskset -c "$cpus" "$build/durnholt-server" --listen 127.0.0.1:0 --db "$db" \
    --port-file "$work/$name.port" --per-address 0 "${front[@]}" \
    --rate signup=0/1 --rate name=0/1 --rate upload=0/1 >>"$work/$name.log" 2>&1 &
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
    echo "daemon off; worker_processes $nginx_count; pid $work/nginx/nginx.pid; error_log $work/nginx/error.log warn;"
    echo "events { worker_connections 4096; }"
    echo "http { access_log off; client_body_temp_path $work/nginx/body; proxy_temp_path $work/nginx/proxy;"
    echo "  upstream durnholt_pool {"
    for upstream in "$@"; do echo "    server 127.0.0.1:$upstream max_fails=2 fail_timeout=5s;"; done
    echo "    keepalive 256; keepalive_timeout 10s; }"
    echo "  server { listen 127.0.0.1:$proxy; keepalive_requests 1000000;"
    echo "    location / { include $root/deploy/nginx/durnholt-proxy.conf; } } }"
  } > "$work/nginx/nginx.conf"
  taskset -c "$nginx_cpus" nginx -p "$work/nginx/" -c "$work/nginx/nginx.conf" \
    >/dev/null 2>&1 &
  nginx_pid=$!
  wait_port "$proxy" || { echo "bench/server: nginx did not start:"; cat "$work/nginx/error.log"; exit 1; }
}
stop_nginx() { [ -n "$nginx_pid" ] && kill -QUIT "$nginx_pid" && wait "$nginx_pid" 2>/dev/null || true; nginx_pid=""; }

# CPU seconds so far of the processes given and their descendants.
cpu_seconds() { awk -v t="$(python3 "$here/../busy.py" ticks "$@")" -v hz="$(getconf CLK_TCK)" 'BEGIN {printf "%.2f", t / hz}'; }
# The cores a part used over SECONDS of a case: "used/had".
cores_used() { awk -v a="$1" -v b="$2" -v s="$3" -v had="$4" 'BEGIN {printf "%.1f/%d", (b - a) / s, had}'; }

# Runs wrk on its cores and prints "requests/s p99 [errors] [busy machine]"; the cores each
# part used go to $work/parts (what the case's line prints after it).
measure() {
  local out rps p99 errors mark wall instances_before pg_before nginx_before
  mark=$(busy_mark)
  instances_before=$(cpu_seconds "${pids[@]}"); pg_before=$(cpu_seconds "$pg_pid")
  nginx_before=$(cpu_seconds ${nginx_pid:-0})
  wall=$(date +%s.%N)
  out=$(taskset -c "$wrk_cpus" wrk -t"$wrk_threads" -c"$connections" -d"${seconds}s" --latency "$@"; times)
  wall=$(awk -v a="$wall" -v b="$(date +%s.%N)" 'BEGIN {print b - a}')
  local wrk_cpu; wrk_cpu=$(tail -1 <<<"$out" | awk '{split($1, u, /[ms]/); split($2, s, /[ms]/); printf "%.2f", u[1] * 60 + u[2] + s[1] * 60 + s[2]}')
  local had=$(( ${#pids[@]} == 1 && ${nginx_pid:-0} == 0 ? instance_cores : ${#pids[@]} * cpu_per_instance ))
  local parts=("instances $(cores_used "$instances_before" "$(cpu_seconds "${pids[@]}")" "$wall" "$had")"
    "PostgreSQL $(cores_used "$pg_before" "$(cpu_seconds "$pg_pid")" "$wall" "$pg_count")")
  [ -n "$nginx_pid" ] && parts+=("nginx $(cores_used "$nginx_before" "$(cpu_seconds "$nginx_pid")" "$wall" "$nginx_count")")
  parts+=("wrk $(cores_used 0 "$wrk_cpu" "$wall" "$wrk_count")")
  # A part that used nine tenths of its cores or more is where the set-up stops.
  local full; full=$(printf '%s\n' "${parts[@]}" | awk '{split($2, c, "/"); if (c[1] >= 0.9 * c[2]) printf "%s%s", (n++ ? ", " : ""), $1}')
  { (IFS=','; printf '    cores used: %s' "${parts[*]}" | sed 's/,/, /g'); [ -n "$full" ] && printf '  (all of its cores: %s)' "$full"; echo; } > "$work/parts"
  rps=$(awk '/^Requests\/sec:/ {print $2}' <<<"$out")
  p99=$(awk '$1 == "99%" {print $2}' <<<"$out")
  errors=$(grep -E 'Non-2xx|Socket errors' <<<"$out" | tr -s ' ' | paste -sd';' - || true)
  echo "$rps $p99 ${errors:-}$(busy_note "$mark")"
}
# Prints a case's line and its cores, and keeps its figures as results[LABEL].
declare -A results
report() {
  read -r rps p99 rest <<<"$2"
  results[$1]="$rps $p99"
  printf '%-52s %12s %10s %s\n' "$1" "$rps" "$p99" "$rest"
  cat "$work/parts"
  # What nginx logged during the case (a refused or failed request to an instance), and the
  # instances' answers other than 200 (their log: method, path, status, ms, reason).
  if [ -s "$work/nginx/error.log" ]; then
    sed 's/^[0-9/]* [0-9:]* //' "$work/nginx/error.log" | cut -c1-200 | sort | uniq -c | sort -rn | head -5 |
      sed 's/^/    nginx logged: /'
    : > "$work/nginx/error.log"
  fi
  for log in "$work"/*.log; do
    awk '($3 == "GET" || $3 == "POST") && $5 != 200 {print $3, $4, $5, $8, $9, $10}' "$log" | sort | uniq -c |
      sed "s|^|    $(basename "$log" .log) answered: |"
    : > "$log"
  done
}

cases=("race list, track 3 page 1" "race list, random track and page" "search, a random player's name"
       "download, a random race" "uploads (checked and committed)")
run_cases() {
  local label=$1 base=$2
  report "$label: ${cases[0]}" "$(measure -s "$work/list.lua" "$base/marlok2/getraces.php")"
  report "$label: ${cases[1]}" "$(measure -s "$work/list-pages.lua" "$base/marlok2/getraces.php")"
  report "$label: ${cases[2]}" "$(measure -s "$work/search.lua" "$base/marlok2/searchraces2.php")"
  report "$label: ${cases[3]}" "$(measure -s "$work/download.lua" "$base")"
  report "$label: ${cases[4]}" "$(measure -s "$work/upload.lua" "$base")"
}

printf '\nwrk %s threads, %s connections, %s s per run; %s races\n' "$wrk_threads" "$connections" "$seconds" "$races"
printf 'cores: instances 0-%s (%s each), PostgreSQL %s, nginx %s, wrk %s\n' \
  "$((instance_cores - 1))" "$cpu_per_instance" "$pg_cpus" "$nginx_cpus" "$wrk_cpus"
printf '%-52s %12s %10s\n' "case" "requests/s" "p99"

# Straight to one instance, on the cores of all three.
start_instance "$work/races.db" all sqlite
run_cases "SQLite, 1 instance" "http://127.0.0.1:$port"
stop_instances
start_instance "$pg" all pg
run_cases "PostgreSQL, 1 instance" "http://127.0.0.1:$port"
stop_instances

# Through nginx, each instance on cores of its own.
nginx_mark=$(busy_mark)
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

# Three instances beside one, from this run; the reads should scale with the instances.
printf '\n%-36s %22s %22s %7s\n' "through nginx" "1 instance" "3 instances" "3 / 1"
for case in "${cases[@]}"; do
  read -r one one_p99 <<<"${results["PostgreSQL, nginx + 1 instance: $case"]}"
  read -r three three_p99 <<<"${results["PostgreSQL, nginx + 3 instances: $case"]}"
  ratio=$(awk -v a="$three" -v b="$one" 'BEGIN {printf "%.2f", (b > 0) ? a / b : 0}')
  printf '%-36s %12s %9s %12s %9s %7s\n' "$case" "$one" "($one_p99)" "$three" "($three_p99)" "$ratio"
  case $case in
    uploads*) ;;
    *) busy_goal "$nginx_mark" "  three instances at least twice one for \"$case\"" "$(busy_holds "$three" '>=' "$(awk -v b="$one" 'BEGIN {print 2 * b}')")" ;;
  esac
done
busy_summary

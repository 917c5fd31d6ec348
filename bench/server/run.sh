#!/usr/bin/env bash
# Benchmark of the race service: wrk on loopback against a database of 100,000 races, the race
# list and the download of a 30 KB recording, side by side with nginx serving the same 30 KB
# as a static file over the same connections, both on the same cores of their own
# (download.sh); a random player's search and random races' downloads; the search on its first
# and its deepest pages, and the race list while a flood of deep-page searches runs beside it.
# Usage: bench/server/run.sh BUILD_DIR
# One store at a time: STORE=sqlite (a file in /tmp) or STORE=postgres (a throw-away cluster of
# scripts/pg-cluster with fsync on, as a server runs it); e.g. a million races on PostgreSQL:
#   STORE=postgres RACES=1000000 SCALE=0 bench/server/run.sh build
# A seeded store can be kept and used again (KEEP_STORE=1, see below): the lead's runs then
# measure without seeding, e.g.
#   KEEP_STORE=1 STORE=postgres RACES=1000000 RECORDING_BYTES=17000 SCALE=0 bench/server/run.sh build
# Settings: STORE (sqlite), RACES (100000), RECORDING_BYTES (30720), SECONDS_PER_RUN (5),
# CONNECTIONS (64), WRK_THREADS (4), FLOOD_CONNECTIONS (64), ROUNDS (3: turns of the download
# and nginx), SERVER_ARGS (extra options of durnholt-server), PG_SHARED_BUFFERS (2GB), SCALE (1:
# scale.sh after this), KEEP_STORE (0), STORES (/var/tmp/durnholt-bench).
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
root=$(cd "$(dirname "$0")/../.." && pwd)
store=${STORE:-sqlite}
races=${RACES:-100000}
seconds=${SECONDS_PER_RUN:-5}
connections=${CONNECTIONS:-64}
wrk_threads=${WRK_THREADS:-4}
flood_connections=${FLOOD_CONNECTIONS:-64}
recording_bytes=${RECORDING_BYTES:-30720}
case "$store" in sqlite | postgres) ;; *) echo "bench/server: STORE is sqlite or postgres"; exit 2 ;; esac

for tool in wrk nginx; do
  command -v "$tool" >/dev/null || { echo "bench/server: $tool is not installed (scripts/packages.txt)"; exit 1; }
done
[ -x "$build/durnholt-server" ] && [ -x "$build/server_bench_seed" ] || {
  echo "bench/server: build durnholt-server and server_bench_seed in $build first"; exit 1; }

. "$(dirname "$0")/../busy.sh"
work=$(mktemp -d /tmp/durnholt-bench-server.XXXXXX)
server_pid=""
cleanup() {
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null || true
  [ "$store" = postgres ] && { "$root/scripts/pg-cluster" stop "$work/pg" || true; }
  rm -rf "$work"
}
trap cleanup EXIT

wait_port() { for _ in $(seq 200); do (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null && return 0; sleep 0.05; done; return 1; }

# A seeded store kept between runs (KEEP_STORE=1 keeps the one this run seeds; a kept one that
# matches is used whenever it is there): one folder per store, races, recording size and seed
# version, under STORES (/var/tmp/durnholt-bench). Seeding a million races takes many minutes.
stores=${STORES:-/var/tmp/durnholt-bench}
kept="$stores/$store-${races}races-${recording_bytes}bytes-seed$("$build/server_bench_seed" --version)"
if [ -f "$kept/seeded" ] || [ "${KEEP_STORE:-0}" = 1 ]; then
  mkdir -p "$kept"
  chmod 755 "$stores" "$kept"
  store_dir=$kept
  [ -f "$kept/seeded" ] && echo "using the seeded store $kept (delete it to seed again)"
else
  store_dir=$work
fi
database="$store_dir/races.db"
if [ "$store" = postgres ]; then
  command -v psql >/dev/null || { echo "bench/server: psql is not installed"; exit 1; }
  keep_pg=""; [ "$store_dir" = "$kept" ] && keep_pg="$kept/pg"
  PG_KEEP="$keep_pg" PG_FAST=0 PG_CONF="-c shared_buffers=${PG_SHARED_BUFFERS:-2GB} -c max_connections=400 -c checkpoint_timeout=30min" \
    "$root/scripts/pg-cluster" start "$work/pg"
  admin=$(cat "$work/pg/url")
  database="${admin%/postgres}/bench"
fi
if [ -f "$store_dir/seeded" ]; then
  race_id=$(cat "$store_dir/seeded")
else
  rm -f "$store_dir/races.db"*
  [ "$store" = postgres ] && psql -q "$admin" -c "DROP DATABASE IF EXISTS bench" -c "CREATE DATABASE bench"
  echo "seeding $races races with ${recording_bytes}-byte recordings ($store)..."
  seed_start=$(date +%s.%N)
  race_id=$(SEED_RECORDING_FILE="$store_dir/races.db.recording" "$build/server_bench_seed" "$database" "$races" "$recording_bytes")
  printf 'seeded in %s s\n' "$(awk -v a="$seed_start" -v b="$(date +%s.%N)" 'BEGIN {printf "%.1f", b - a}')"
  echo "$race_id" >"$store_dir/seeded"
  [ "$store_dir" = "$kept" ] && echo "kept in $kept: the next run with the same STORE, RACES and RECORDING_BYTES uses it"
fi
if [ "$store" = postgres ]; then
  size=$(psql -At "$database" -c "SELECT pg_size_pretty(pg_database_size('bench'))")
else
  size=$(du -h "$store_dir/races.db" | cut -f1)
fi
echo "database $size"
# A kept store was last read long ago: its tables and indexes are read into memory first, as the
# seed leaves them, so that both measure the same (PostgreSQL: all but the recordings, into its
# buffers; SQLite: the file into the page cache, when it takes at most half the free memory, and
# else every table and index of it but the recordings).
if [ "$store" = postgres ]; then
  psql -q "$database" -c "CREATE EXTENSION IF NOT EXISTS pg_prewarm" -c "SELECT count(pg_prewarm(c.oid)) FROM pg_class c \
    JOIN pg_namespace n ON n.oid = c.relnamespace WHERE n.nspname = 'public' AND c.relkind IN ('r', 'i') \
    AND c.relname <> 'recordings'" >/dev/null
elif [ "$(du -k "$store_dir/races.db" | cut -f1)" -lt "$(awk '/^MemAvailable:/ {print int($2 / 2)}' /proc/meminfo)" ]; then
  cat "$store_dir/races.db" >/dev/null
else  # too large to read whole: every table and index but the recordings, as for PostgreSQL
  "$build/server_bench_seed" --warm "$store_dir/races.db"
fi

# wrk comes from one address: the per-address connection cap would turn most of it away.
# shellcheck disable=SC2086
"$build/durnholt-server" --listen 127.0.0.1:0 --db "$database" --port-file "$work/port" \
  ${SERVER_ARGS---per-address 0} 2>/dev/null &
server_pid=$!
for _ in $(seq 200); do [ -s "$work/port" ] && break; sleep 0.05; done
server_port=$(cat "$work/port")

wait_port "$server_port"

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

# Runs wrk and prints "requests/s p99" for one case (with what else ran beside it, when busy).
measure() {
  local out mark
  mark=$(busy_mark)
  out=$(wrk -t"$wrk_threads" -c"$connections" -d"${seconds}s" --latency "$@")
  local rps p99 errors
  rps=$(awk '/^Requests\/sec:/ {print $2}' <<<"$out")
  p99=$(awk '$1 == "99%" {print $2}' <<<"$out")
  errors=$(grep -E 'Non-2xx|Socket errors' <<<"$out" | tr -s ' ' | paste -sd';' - || true)
  echo "$rps $p99 ${errors:-}$(busy_note "$mark")"
}

printf '\nwrk %s threads, %s connections, %s s per run, loopback, %s races stored\n' \
  "$wrk_threads" "$connections" "$seconds" "$races"
printf '%-44s %12s %10s\n' "case" "requests/s" "p99"
report() { read -r rps p99 rest <<<"$2"; printf '%-44s %12s %10s %s\n' "$1" "$rps" "$p99" "$rest"; }
downloads_mark=$(busy_mark)
list=$(measure -s "$work/list.lua" "http://127.0.0.1:$server_port/marlok2/getraces.php")
report "race list, track 3 page 1 (service)" "$list"
pages=$(measure -s "$work/list-pages.lua" "http://127.0.0.1:$server_port/marlok2/getraces.php")
report "race list, random track and page (service)" "$pages"
# The download beside nginx serving the same bytes, each on the same cores of its own and wrk on
# others, taking turns ROUNDS (3) times (download.sh; its goal line comes with it).
DATABASE="$database" RACE_ID="$race_id" RECORDING="$store_dir/races.db.recording" SECONDS_PER_RUN="$seconds" \
  CONNECTIONS="$connections" "$(dirname "$0")/download.sh" "$build"

# A random player's name (every seeded player has a race on each of ten tracks) and a random
# race's download: what the players ask for beyond the pages everyone asks for.
players=$(( (races + 9) / 10 ))
cat > "$work/search-random.lua" <<LUA
wrk.method = "POST"
wrk.headers["Content-Type"] = "application/x-www-form-urlencoded"
request = function()
  -- the seed names player p "Player" and 1,000,000,000 + p, a default name's form
  return wrk.format(nil, nil, nil, "UserName=Player" .. (1000000000 + math.random(0, $players - 1)) .. "&NumLaps=10&Page=1&refresh=true")
end
LUA
cat > "$work/download-random.lua" <<LUA
request = function()
  return wrk.format("GET", "/marlok2/download.php?RaceID=" .. math.random(1, $races))
end
LUA
named=$(measure -s "$work/search-random.lua" "http://127.0.0.1:$server_port/marlok2/searchraces2.php")
report "search, a random player's name" "$named"
random_download=$(measure -s "$work/download-random.lua" "http://127.0.0.1:$server_port")
report "download, a random race" "$random_download"
# The goals at a million races: lists and searches at 20,000 a second or more with p99 under
# 10 ms, downloads with p99 under 10 ms.
milliseconds() { awk -v t="$1" 'BEGIN { v = t + 0; if (t ~ /us$/) v /= 1000; else if (t ~ /[0-9]s$/ && t !~ /ms$/) v *= 1000; print v }'; }
for case in "race list, track 3 page 1|$list|20000" "race list, random track and page|$pages|20000" \
  "search, a random player's name|$named|20000" "download, a random race|$random_download|0"; do
  IFS='|' read -r name figures least <<<"$case"
  read -r rps p99 _ <<<"$figures"
  met=$( [ "$(busy_holds "$rps" '>=' "$least")" = yes ] && [ "$(busy_holds "$(milliseconds "$p99")" '<' 10)" = yes ] && echo yes || echo no)
  wanted=""; [ "$least" -gt 0 ] && wanted=" (at least $least)"
  busy_goal "$downloads_mark" "$name ($store, $races races): $rps a second$wanted, p99 $p99 (under 10 ms)" "$met"
done

# The web site's pages: the home page and a track's page (its board and first page of races),
# as a first visit gets them and as a browser that has them revalidates (304); and track pages
# at random pages, most of them rendered anew.
cat > "$work/track-pages.lua" <<'LUA'
request = function()
  return wrk.format("GET", "/track/" .. math.random(1, 10) .. "?page=" .. math.random(1, 500))
end
LUA
etag() { curl -sI "http://127.0.0.1:$server_port$1" | awk -F': ' 'tolower($1) == "etag" {print $2}' | tr -d '\r'; }
home=$(measure "http://127.0.0.1:$server_port/")
report "site home page (service)" "$home"
track=$(measure "http://127.0.0.1:$server_port/track/3")
report "site track page, track 3 (service)" "$track"
home_etag=$(etag /)
revalidated=$(measure -H "If-None-Match: $home_etag" "http://127.0.0.1:$server_port/")
report "site home page revalidated, 304 (service)" "$revalidated"
track_pages=$(measure -s "$work/track-pages.lua" "http://127.0.0.1:$server_port/")
report "site track pages, random track and page (service)" "$track_pages"
for case in "$home" "$track"; do
  read -r rps _ <<<"$case"
  busy_goal "$downloads_mark" "a site page at 10,000 requests/s or more ($rps)" "$(busy_holds "$rps" '>=' 10000)"
done

# The search: every seeded player is named "Player" and a number, so "Player" matches all of
# them and its pages go as deep as the races go.
pages_total=$(( (races + 4) / 5 ))
search_script() {  # PAGE_LOW PAGE_HIGH
  cat <<LUA
wrk.method = "POST"
wrk.headers["Content-Type"] = "application/x-www-form-urlencoded"
request = function()
  local body = "UserName=Player&NumLaps=10&Page=" .. math.random($1, $2) .. "&refresh=true"
  return wrk.format(nil, nil, nil, body)
end
LUA
}
search_script 1 1 >"$work/search-first.lua"
search_script "$(( pages_total - 100 ))" "$pages_total" >"$work/search-deep.lua"
first=$(measure -s "$work/search-first.lua" "http://127.0.0.1:$server_port/marlok2/searchraces2.php")
report "search \"Player\", page 1" "$first"
deep=$(measure -s "$work/search-deep.lua" "http://127.0.0.1:$server_port/marlok2/searchraces2.php")
report "search \"Player\", the last 100 pages" "$deep"

# The race list while the deepest searches flood the service from other connections.
wrk -t2 -c"$flood_connections" -d"$((seconds + 2))s" --latency -s "$work/search-deep.lua" \
  "http://127.0.0.1:$server_port/marlok2/searchraces2.php" >"$work/flood.out" &
flood_pid=$!
sleep 1
flooded=$(measure -s "$work/list.lua" "http://127.0.0.1:$server_port/marlok2/getraces.php")
wait "$flood_pid"
report "race list during a deep-search flood" "$flooded"
printf '%-44s %12s %10s\n' "  (the flood: $flood_connections connections)" \
  "$(awk '/^Requests\/sec:/ {print $2}' "$work/flood.out")" "$(awk '$1 == "99%" {print $2}' "$work/flood.out")"

# The same service at scale: a million races, PostgreSQL, several instances behind nginx.
# SCALE=0 leaves it out (it needs some 30 GB in /tmp and a quarter of an hour).
busy_summary
if [ "${SCALE:-1}" != 0 ]; then
  echo
  "$(dirname "$0")/scale.sh" "$build"
fi

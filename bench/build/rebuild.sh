#!/usr/bin/env bash
# What one change costs the build: for each file given, the objects recompiled and the
# executables relinked after touching it (from a dry run of ninja), and with --time the seconds
# the first of them takes on two cores (taskset -c 0,1, ninja -j2, ccache off).
#   bench/build/rebuild.sh BUILD_DIR [--time] FILE...
# BUILD_DIR is a Ninja build of this tree, up to date (cmake -G Ninja -S . -B build-ninja).
# Every file's time stamp is put back after its dry run; the timed file stays rebuilt.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
. "$here/../busy.sh"
build=$1
shift
timed=false
if [ "${1:-}" = --time ]; then
  timed=true
  shift
fi
cd "$root"
if [ "$(ninja -C "$build" -n | grep -c 'Building\|Linking' || true)" != 0 ]; then
  echo "$build is not up to date: run ninja -C $build first" >&2
  exit 1
fi
objects=$(ninja -C "$build" -t targets all | grep -c '\.o: ' || true)
echo "$objects objects in $build"
for file in "$@"; do
  stamp=$(stat -c %y "$file")
  touch "$file"
  plan=$(ninja -C "$build" -n)
  echo "$file: $(grep -c 'Building CXX' <<<"$plan" || true) objects, $(grep -c 'Linking CXX executable' <<<"$plan" || true) executables"
  touch -d "$stamp" "$file"
done
if $timed; then
  touch "$1"
  mark=$(busy_mark)
  start=$(date +%s.%N)
  CCACHE_DISABLE=1 taskset -c 0,1 ninja -C "$build" -j2 >/dev/null
  end=$(date +%s.%N)
  echo "rebuild after touching $1 on two cores: $(echo "$end - $start" | bc) s$(busy_note "$mark")"
fi
busy_summary

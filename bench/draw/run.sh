#!/usr/bin/env bash
# CPU per drawn frame and the share of a core at rest, in the real window under a virtual
# display, for each render driver at 960 x 640 and 1920 x 1080.
# Usage: bench/draw/run.sh BUILD_DIR
set -euo pipefail
build=${1:-build}
if [ ! -x "$build/draw_bench" ]; then
  echo "draw_bench is not built in $build" >&2
  exit 1
fi
assets="$build/assets"
for driver in software opengl; do
  for size in "960 640" "1920 1080"; do
    # shellcheck disable=SC2086
    SDL_RENDER_DRIVER=$driver xvfb-run -a -s '-screen 0 1920x1080x24' \
      "$build/draw_bench" $size 2>/dev/null
  done
done

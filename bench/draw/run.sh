#!/usr/bin/env bash
# CPU per drawn frame and the share of a core at rest, in the real window under a virtual
# display, for each render driver at 960 x 640 and 1920 x 1080 (goal: the race at 1920 x 1080
# within 2 ms of CPU a frame on the software renderer).
# Usage: bench/draw/run.sh BUILD_DIR
set -euo pipefail
build=${1:-build}
if [ ! -x "$build/draw_bench" ]; then
  echo "draw_bench is not built in $build" >&2
  exit 1
fi
. "$(dirname "$0")/../busy.sh"
assets="$build/assets"
race_ms=""
plain_ms=""
turns_ms=""
for driver in software opengl; do
  for size in "960 640" "1920 1080"; do
    mark=$(busy_mark)
    # shellcheck disable=SC2086
    lines=$(SDL_RENDER_DRIVER=$driver xvfb-run -a -s '-screen 0 1920x1080x24' "$build/draw_bench" $size 2>/dev/null)
    echo "$lines"
    busy_note "$mark"
    if [ "$driver $size" = "software 1920 1080" ]; then
      race_mark=$mark
      race_ms=$(sed -n 's/^race mid-corner .*  cheaper *\([0-9.]*\) ms CPU.*/\1/p' <<<"$lines")
      plain_ms=$(sed -n 's/^race mid-corner .*  plain *\([0-9.]*\) ms CPU.*/\1/p' <<<"$lines")
      turns_ms=$(sed -n 's/^race mid-corner .* interleaved: plain *[0-9.]*, cheaper *\([0-9.]*\) ms.*/\1/p' <<<"$lines")
    fi
  done
done
busy_goal "$race_mark" "the race at 1920 x 1080 within 2 ms of CPU a frame, software renderer (${race_ms:-?} ms drawn frame after frame as the game draws; drawn by turns with SDL's plain drawing as earlier runs measured: ${turns_ms:-?} ms; SDL drawing all of it in the same run: ${plain_ms:-?} ms)" \
  "$(busy_holds "$race_ms" '<=' 2)"
busy_summary

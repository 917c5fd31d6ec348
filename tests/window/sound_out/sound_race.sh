#!/bin/sh
# The game in a real window under a virtual X display with its sound mixed by OpenAL Soft into
# a WAV file in step with the game clock (--record-sound), played with key presses: into a
# race, the throttle held from the countdown until 3 s of game time after the green light,
# then steering taps in the bend. The recording is then checked by sound_out_check.
#   sound_race.sh GAME CHECKER ASSET_DIR DATA_DIR    (run under xvfb-run)
set -eu
game=$1
checker=$2
assets=$3
data=$4
rm -rf "$data"
mkdir -p "$data"
log=$data/log
recording=$data/sound.wav
printf 'set ShowAds boolean false\nset ButConfig number 3\nquit\n' |
  "$game" --headless --data-dir "$data" >/dev/null 2>&1
# The recording follows the game clock, not the wall clock: a machine too busy to keep the game
# at its own speed still records what the game played, sample for sample.
"$game" --data-dir "$data" --assets "$assets" --seed 4 --run-for 200000 --record-sound "$recording" 2>"$log" &
pid=$!
trap 'kill $pid 2>/dev/null || true' EXIT

. "$(dirname "$0")/../key_play.sh"
# The recording grows by the game's time, two bytes a sample: the game clock to time keys by,
# where a busy machine's game runs behind the wall clock (it drops time after a stall).
recorded() { stat -c %s "$recording" 2>/dev/null || echo 0; }
# waits until the game has played `seconds` more than when the recording held `bytes`
wait_game_time() {
  target=$(awk -v b="$1" -v s="$2" 'BEGIN { printf "%d", b + s * 22050 * 2 }')
  i=0
  while [ "$(recorded)" -lt "$target" ]; do
    i=$((i + 1))
    if [ $i -gt 3000 ]; then
      echo "gave up waiting for $2 s of game time"
      exit 1
    fi
    sleep 0.01
  done
}
keys_into_a_race
sleep 1
xdotool keydown Up         # the throttle, held through the countdown
# timed from the green light itself, by the game's clock
wait_for 'green light'
wait_game_time "$(recorded)" 3
xdotool keyup Up
for tap in 1 2 3 4 5 6; do # steering in the bend: each new touch of a steering control skids
  xdotool keydown Left
  sleep 0.4
  xdotool keyup Left
  sleep 0.3
done
sleep 1
kill -TERM $pid            # SDL turns it into a quit: the output closes and the file is complete
wait "$pid" || true
trap - EXIT
cat "$log"
"$checker" "$recording" "$assets"

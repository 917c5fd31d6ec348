#!/bin/sh
# The game in a real window under a virtual X display, played with key presses only (sent by
# xdotool as a keyboard would): from the menu through car, track and race settings into a
# race, pause and resume it with P, and after the results back to the menu and out through the
# exit question. The autopilot steers (--autopilot), through the race's own controls.
#   keyboard_race.sh GAME DATA_DIR    (run under xvfb-run)
set -eu
game=$1
data=$2
rm -rf "$data"
mkdir -p "$data"
log=$data/log
printf 'set ShowAds boolean false\nset NoLapsSingle number 3\nset ButConfig number 3\nquit\n' |
  "$game" --headless --data-dir "$data" >/dev/null 2>&1
"$game" --data-dir "$data" --seed 4 --autopilot --run-for 200000 --final-shot "$data/last.png" 2>"$log" &
pid=$!
trap 'kill $pid 2>/dev/null || true' EXIT

. "$(dirname "$0")/key_play.sh"
keys_into_a_race
sleep 8
keys p                     # pause ...
sleep 1
keys p                     # ... and go on
wait_for 'opened "results"' 1 150
sleep 2
keys Escape                # the results' back key: the menu
wait_for 'opened "menu"' 2
sleep 1
keys Escape                # "Exit Game?": the focus goes into it, on its first button, OK
sleep 1
keys Return
wait "$pid"
trap - EXIT
cat "$log"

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

# waits until the log has had `count` lines matching `pattern`
wait_for() {
  pattern=$1
  count=${2:-1}
  limit=${3:-30}
  i=0
  while [ "$(grep -c "$pattern" "$log" || true)" -lt "$count" ]; do
    i=$((i + 1))
    if [ $i -gt $((limit * 10)) ]; then
      echo "gave up waiting for $pattern ($count)"
      cat "$log"
      exit 1
    fi
    sleep 0.1
  done
}
keys() {
  xdotool key --delay 120 "$@"
}

wait_for 'opened "menu"'
window=$(xdotool search --sync --name '^Durnholt$' | head -1)
xdotool windowfocus --sync "$window"
sleep 1
keys Tab Return            # Single player: the race set slides in
sleep 1.6                  # the focus settles on its first button, Championship
keys Down Return           # Single race
wait_for 'opened "selectcar"'
sleep 1.6
keys Tab Tab Return        # right arrow, Back, Continue
wait_for 'opened "selecttrack"'
sleep 1.6
keys Tab Tab Return
wait_for 'opened "racesettings"'
sleep 1.6
keys shift+Tab Return      # back round to Start Race, the last button
wait_for 'opened "game"'
sleep 8
keys p                     # pause ...
sleep 1
keys p                     # ... and go on
wait_for 'opened "results"' 1 150
sleep 2
keys Escape                # the results' back key: the menu
wait_for 'opened "menu"' 2
sleep 1
keys Escape                # "Exit Game?"
sleep 1
keys Tab Return            # its first button, OK
wait "$pid"
trap - EXIT
cat "$log"

#!/bin/sh
# The game in a real window under a virtual X display, played with a gamepad only: a virtual
# game controller (SDL's virtual joystick) is plugged in and worked from a timed script, from
# the menu through car, track and race settings into a race, pause and resume with Start, and
# from the results back to the menu with B. The autopilot steers (--autopilot).
#   pad_race.sh GAME DATA_DIR    (run under xvfb-run)
set -eu
game=$1
data=$2
rm -rf "$data"
mkdir -p "$data"
printf 'set ShowAds boolean false\nset NoLapsSingle number 3\nset ButConfig number 3\nquit\n' |
  "$game" --headless --data-dir "$data" >/dev/null 2>&1
script=$data/pad.txt
{
  # game time in ms, then what the pad does
  echo "1500 button down down"   # the first key shows the focus, on Single player
  echo "1600 button down up"
  echo "1800 button a down"      # Single player
  echo "1900 button a up"
  echo "3600 axis lefty 0.9"     # the stick: from Championship down to Single race
  echo "3700 axis lefty 0"
  echo "3900 button a down"
  echo "4000 button a up"
  echo "6500 button down down"   # car selection: from the right arrow down to Continue
  echo "6600 button down up"
  echo "6800 button a down"
  echo "6900 button a up"
  echo "9400 button down down"   # track selection likewise
  echo "9500 button down up"
  echo "9700 button a down"
  echo "9800 button a up"
  echo "12300 button down down"  # race settings: engine, tyres, Start Race
  echo "12400 button down up"
  echo "12600 button down down"
  echo "12700 button down up"
  echo "12900 button a down"
  echo "13000 button a up"
  echo "24000 button start down" # pause ...
  echo "24100 button start up"
  echo "25000 button start down" # ... and go on
  echo "25100 button start up"
  t=44000
  while [ $t -le 96000 ]; do     # B on the results leads to the menu
    echo "$t button b down"
    echo "$((t + 100)) button b up"
    t=$((t + 3000))
  done
} >"$script"
exec "$game" --data-dir "$data" --seed 4 --autopilot --virtual-pad "$script" --run-for 100000 \
  --final-shot "$data/last.png" 2>&1

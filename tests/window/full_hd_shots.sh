#!/bin/sh
# Screenshots of the real window at 1920 x 1080, where it draws the 2x pictures: the menu with
# the keyboard focus, the settings panel with the focus on the Controls choice, and a race. For
# looking at, not a test. The window is sized by xdotool: a virtual display has no window
# manager to carry out fullscreen (SDL would take the window for the screen's size while it
# stays as it was).
#   xvfb-run -a -s '-screen 0 1920x1080x24' tests/window/full_hd_shots.sh build/durnholt OUT_DIR
set -eu
game=$1
out=$2
mkdir -p "$out"
data=$out/data
log=$data/log
. "$(dirname "$0")/key_play.sh"

# one run of the game: the window made 1920 x 1080, then the keys of `steps` (a function), then its last
# picture into $out/$name.png
shot() {
  name=$1
  steps=$2
  rm -rf "$data"
  mkdir -p "$data"
  printf 'set ShowAds boolean false\nset ButConfig number 3\nquit\n' |
    "$game" --headless --data-dir "$data" >/dev/null 2>&1
  "$game" --data-dir "$data" --seed 4 --autopilot --run-for 200000 --final-shot "$out/$name.png" 2>"$log" &
  pid=$!
  wait_for 'opened "menu"'
  window=$(xdotool search --sync --name '^Durnholt$' | head -1)
  xdotool windowfocus --sync "$window"
  xdotool windowmove --sync "$window" 0 0 windowsize --sync "$window" 1920 1080
  sleep 1
  $steps
  kill -TERM $pid
  wait $pid || true
  grep 'wrote' "$log"
}

menu_focus() {
  keys Tab Tab Tab        # the focus on the third button
  sleep 1
}
controls_focus() {
  keys Tab Tab Tab Tab Tab Tab Return # Settings
  sleep 1.6
  keys Tab Tab Tab Tab Tab Tab Tab # from Sound round to Controls
  sleep 1
}
race() {
  keys_into_a_race
  sleep 11
}
shot menu-focus menu_focus
shot settings-controls controls_focus
shot race race

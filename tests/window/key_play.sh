# Shared by the window tests that play with key presses (xdotool, as a keyboard would); sourced
# after setting `log`, the game's log file.

# waits until the log has had `count` lines matching `pattern` (for at most `limit` seconds)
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

# From the menu on a fresh profile (no adverts) through car, track and race settings into a
# single race: returns once the race scene has faded in and takes the race's keys (a key pressed
# while it fades in is not the race's, on the game's clock however busy the machine is).
keys_into_a_race() {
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
  wait_for 'faded in "game"'
}

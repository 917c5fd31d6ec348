#!/usr/bin/env bash
# Agreement of the builds: races driven as the game drives them (every track, every class, the
# outer wall, the island and the middle, races with pauses, ghost races from both start slots)
# are driven again from their inputs by the desktop build and by the browser build under node,
# and every step of the player's car is compared, to the bit, with the game's own drive.
# Usage: bench/race/agreement/agree.sh [NATIVE_BUILD] [WEB_BUILD]   (make test-web builds the latter)
set -euo pipefail
native=${1:-build}; web=${2:-build-web}
work=$(mktemp -d /tmp/durnholt-agree.XXXXXX)
trap 'rm -rf "$work"' EXIT
"$native/race_agreement" make "$work/cases" "$work/expected"
"$native/race_agreement" drive "$work/cases" "$work/native"
builds=(native)
if [ -f "$web/race_agreement.js" ]; then
  (cd "$web" && node --no-experimental-fetch race_agreement.js drive "$work/cases" "$work/web")
  builds+=(web)
else
  echo "agree: no browser build in $web (make test-web), desktop only" >&2
fi
python3 - "$work" "${builds[@]}" <<'PY'
import sys, collections
work, builds = sys.argv[1], sys.argv[2:]
def read(name):
    out = []
    for line in open(f"{work}/{name}"):
        words = line.split()
        out.append((words[:8], words[8:]))
    return out
expected = read("expected")
print(f"{len(expected)} races, {sum(len(h) for _, h in expected)} steps; the game's own drive against:")
for build in builds:
    got = read(build)
    table = collections.defaultdict(lambda: [0, 0])
    firsts = []
    for (key, want), (_, have) in zip(expected, got):
        field = "ghost race" if key[6] == "1" else "with opponents"
        lane = {"1": "outer wall", "0": "island", "0.42": "middle"}[key[7]]
        same = want == have
        for row in (f"class {key[1]}", field, lane, "all"):
            table[row][0] += same
            table[row][1] += 1
        if not same:
            first = next((i for i, (a, b) in enumerate(zip(want, have)) if a != b), min(len(want), len(have)))
            firsts.append(f"track {key[0]} class {key[1]} {field} {lane}: step {first}")
    print(f"  {build}: " + ", ".join(f"{row} {s}/{n}" for row, (s, n) in sorted(table.items())))
    for f in firsts[:10]:
        print("    first difference:", f)
PY

// Writes upload bodies for the service benchmark, one per line, that pass the service's
// checks: for each track a race recorded the way the game records it, by one of the seeded
// players (whose ids the seeder gives), so every upload replaces that player's race.
//   server_bench_uploads FILE
#include <cstdio>
#include <fstream>

#include "formats/form.hpp"
#include "race/data/game_counts.hpp"
#include "tests/server/support/race_maker.hpp"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: server_bench_uploads FILE\n");
    return 2;
  }
  std::ofstream out(argv[1]);
  for (int track = 1; track <= dh::kTracks; ++track) {
    const auto race = dh::test::makeRace({track, 1, 300});
    const long long player = (1LL << 32) + (track - 1) * 7919LL;  // the seeder's first players, one per track
    out << dh::format::formEncode(
               dh::test::uploadForm(std::to_string(player), track, race.recording, race.timer))
        << '\n';
  }
  return out ? 0 : 1;
}

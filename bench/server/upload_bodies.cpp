// Writes upload bodies for the service benchmark, one per line, that pass the service's
// checks: for each track a ghost race driven the way the game drives it, with the controls the
// game sends beside the recording (the service drives each upload again from them), by one of
// the seeded players (whose ids the seeder gives), so every upload replaces that player's race.
//   server_bench_uploads FILE
#include <cstdio>
#include <fstream>

#include "formats/form.hpp"
#include "race/data/game_counts.hpp"
#include "tests/server/support/genuine_race.hpp"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: server_bench_uploads FILE\n");
    return 2;
  }
  std::ofstream out(argv[1]);
  for (int track = 1; track <= dh::kTracks; ++track) {
    const dh::test::GenuineDriving driving{.track = track};
    const auto race = dh::test::driveGhostRace(driving, 1);
    if (!race.finished) {
      std::fprintf(stderr, "server_bench_uploads: the ghost race on track %d did not finish\n", track);
      return 1;
    }
    const long long player = (1LL << 32) + (track - 1) * 7919LL;  // the seeder's first players, one per track
    out << dh::format::formEncode(dh::test::genuineUpload(std::to_string(player), driving, 1, race)) << '\n';
  }
  return out ? 0 : 1;
}

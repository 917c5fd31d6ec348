// The race service's verification of an upload, on one core: reading the form's fields,
// decoding the recording's Base64, parsing its samples and replaying the path on the track
// (dirt, speed, pushes, straights, turns, laps, timer, fingerprint). The race is a made one of about 900
// samples, the size of a typical 85-second race; the figure to read is items_per_second, the
// uploads one core verifies per second (goal: 2,000 or more).
#include <benchmark/benchmark.h>

#include "formats/recording.hpp"
#include "server/service/upload_check.hpp"
#include "server/verify/track_path_check.hpp"
#include "tests/server/support/race_maker.hpp"

namespace {

void UploadVerified(benchmark::State& state) {
  const int track = static_cast<int>(state.range(0));
  // the speed that takes about 900 samples on this track
  auto race = dh::test::makeRace({track, 1, 300});
  race = dh::test::makeRace({track, 1, 300.0 * static_cast<double>(race.samples) / 900});
  const auto form = dh::test::uploadForm("4294967296", track, race.recording, race.timer);
  const dh::server::TrackPathCheck check;
  for (auto _ : state) {
    auto verdict = dh::server::checkUpload(form, check);
    if (!verdict.upload) state.SkipWithError(verdict.reason.c_str());
    benchmark::DoNotOptimize(verdict);
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["samples"] = static_cast<double>(race.samples);
}
BENCHMARK(UploadVerified)->DenseRange(1, 10)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

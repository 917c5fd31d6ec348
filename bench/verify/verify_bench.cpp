// The race service's checks of what the game sends, on one core. The figure to read is
// items_per_second:
// - UploadDrivenAgain: an upload of a genuine ten-lap ghost race (the autopilot on each track)
//   read, its controls decoded, the race driven again with the race engine from them (the
//   world built each time), its recording written again and compared with the uploaded one,
//   and its fingerprint taken: uploads a core checks per second (goal: 300 or more). The
//   counters say how many bytes the race's controls take in the upload, beside the recording.
// - SingleRaceDrivenAgain: a best lap's whole race, ten laps against the three computer
//   drivers, driven again from its controls: races a core drives per second.
// - UploadPathChecked: an older game's upload of a made race of about 900 samples, judged by its
//   path alone (as `--older-games path-check` keeps it).
// - UploadRecordingRead: the reading alone of a genuine upload's recording, as the upload check
//   reads it (every value a decimal text): bytes_per_second and the samples read.
// - NumbersWritten: the same race's values written as the game writes numbers into its forms
//   and lists (the shortest text that reads back): numbers written per second.
#include <benchmark/benchmark.h>

#include <vector>

#include "formats/form.hpp"
#include "formats/numbers.hpp"
#include "formats/race_inputs.hpp"
#include "formats/recording.hpp"
#include "server/leaderboards/lap_race_check.hpp"
#include "server/service/upload_check.hpp"
#include "server/verify/engine_drive.hpp"
#include "server/verify/track_path_check.hpp"
#include "tests/server/support/genuine_race.hpp"
#include "tests/server/support/race_maker.hpp"

namespace {

void UploadDrivenAgain(benchmark::State& state) {
  const int track = static_cast<int>(state.range(0));
  const dh::test::GenuineDriving driving{.track = track, .car = 7};
  const auto race = dh::test::driveGhostRace(driving, 1);
  const auto form = dh::test::genuineUpload("4294967296", driving, 1, race);
  const dh::server::TrackPathCheck pathCheck;
  const dh::server::EngineRaceDriver driver;
  const dh::server::UploadChecks checks{driver, pathCheck, false};
  for (auto _ : state) {
    auto verdict = dh::server::checkUpload(form, checks);
    if (!verdict.upload) state.SkipWithError(verdict.reason.c_str());
    benchmark::DoNotOptimize(verdict);
  }
  state.SetItemsProcessed(state.iterations());
  const auto inputs = dh::format::decodeRaceInputs(race.inputs, 1'000'000).inputs;
  state.counters["steps"] = static_cast<double>(inputs.steps.size());
  state.counters["inputs_bytes"] = static_cast<double>(race.inputs.size());
  state.counters["recording_bytes"] = static_cast<double>(race.recording.size());
}
BENCHMARK(UploadDrivenAgain)->DenseRange(1, 10)->Unit(benchmark::kMillisecond);

void SingleRaceDrivenAgain(benchmark::State& state) {
  const int track = static_cast<int>(state.range(0));
  const dh::test::GenuineDriving driving{.track = track, .car = 7};
  const auto run = dh::test::driveSingleRace(driving, 10, 17);
  const auto form = dh::test::genuineLap("4294967296", driving, run);
  const dh::server::EngineRaceDriver driver;
  const auto read = dh::server::readLapRace(form, track, driver);
  if (!read.race) {
    state.SkipWithError(read.reason.c_str());
    return;
  }
  for (auto _ : state) {
    auto verdict = dh::server::driveLapRace(*read.race, *read.inputs, run.bestLapMs, driver);
    if (!verdict.lapMs) state.SkipWithError(verdict.reason.c_str());
    benchmark::DoNotOptimize(verdict);
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["steps"] = static_cast<double>(read.inputs->steps.size());
  state.counters["inputs_bytes"] = static_cast<double>(dh::format::encodeRaceInputs(*read.inputs).size());
}
BENCHMARK(SingleRaceDrivenAgain)->DenseRange(1, 10)->Unit(benchmark::kMillisecond);

void UploadPathChecked(benchmark::State& state) {
  const int track = static_cast<int>(state.range(0));
  // the speed that takes about 900 samples on this track
  auto race = dh::test::makeRace({track, 1, 300});
  race = dh::test::makeRace({track, 1, 300.0 * static_cast<double>(race.samples) / 900});
  const auto form = dh::test::uploadForm("4294967296", track, race.recording, race.timer);
  const dh::server::TrackPathCheck pathCheck;
  const dh::server::EngineRaceDriver driver;
  const dh::server::UploadChecks checks{driver, pathCheck, true};
  for (auto _ : state) {
    auto verdict = dh::server::checkUpload(form, checks);
    if (!verdict.upload) state.SkipWithError(verdict.reason.c_str());
    benchmark::DoNotOptimize(verdict);
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["samples"] = static_cast<double>(race.samples);
}
BENCHMARK(UploadPathChecked)->DenseRange(1, 10)->Unit(benchmark::kMicrosecond);

void UploadRecordingRead(benchmark::State& state) {
  const dh::test::GenuineDriving driving{.track = static_cast<int>(state.range(0)), .car = 7};
  const auto recording = dh::test::driveGhostRace(driving, 1).recording;
  std::size_t samples = 0;
  for (auto _ : state) {
    auto parsed = dh::format::parseRecording(recording, dh::server::kMaxSamples);
    if (!parsed.ok()) state.SkipWithError(std::string(dh::format::describe(parsed.error)).c_str());
    samples = parsed.samples.size();
    benchmark::DoNotOptimize(parsed);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * recording.size()));
  state.counters["samples"] = static_cast<double>(samples);
}
BENCHMARK(UploadRecordingRead)->DenseRange(1, 10)->Unit(benchmark::kMicrosecond);

// The positions the race passes through (not the recording's differences, which are hundredths)
// and its headings: values with all their digits, as the forms and lists carry times and sums.
std::vector<double> racePositions(int track) {
  const dh::test::GenuineDriving driving{.track = track, .car = 7};
  const auto parsed = dh::format::parseRecording(dh::test::driveGhostRace(driving, 1).recording, 1'000'000);
  std::vector<double> values;
  double x = 0, y = 0;
  for (const auto& sample : parsed.samples) {
    x -= sample.dx / 3;
    y -= sample.dy / 7;
    values.insert(values.end(), {x, y, sample.rotation, sample.dx});
  }
  return values;
}

void NumbersWritten(benchmark::State& state) {
  const auto values = racePositions(static_cast<int>(state.range(0)));
  std::size_t bytes = 0;
  for (auto _ : state) {
    bytes = 0;
    for (const double v : values) bytes += dh::format::formatNumber(v).size();
    benchmark::DoNotOptimize(bytes);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * values.size()));
  state.counters["bytes_per_number"] = static_cast<double>(bytes) / static_cast<double>(values.size());
}
BENCHMARK(NumbersWritten)->Arg(1)->Arg(5)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

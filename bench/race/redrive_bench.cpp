// Races driven again from their inputs, as the service drives an upload: a ten-lap ghost race
// (the player's car alone with a ghost that never moves; the world built each time) and a
// ten-lap race against the computer drivers, per second on one core; and the bytes of a
// race's inputs against the bytes of its recording.
#include <benchmark/benchmark.h>

#include "formats/race_inputs.hpp"
#include "formats/recording.hpp"
#include "race/engine/redrive.hpp"
#include "tests/race/ghost_runner.hpp"
#include "tests/race/race_runner.hpp"

namespace {

using namespace dh::race;
using namespace dh::race::testing;

// The recording the game makes of the same drive (GhostRecorder's schedule).
std::size_t recordingBytes(const RedriveResult& r) {
  std::vector<dh::format::Sample> samples;
  dh::physics::Vec2 last = r.start.at;
  long frame = 0;
  for (std::size_t i = static_cast<std::size_t>(r.greenStep); i < r.poses.size(); ++i) {
    if (!dh::format::isSampleFrame(++frame)) continue;
    samples.push_back({last.x - r.poses[i].at.x, last.y - r.poses[i].at.y, r.poses[i].rotation});
    last = r.poses[i].at;
  }
  return dh::format::formatRecording(samples).size();
}

void report(benchmark::State& state, const RedriveResult& r, const dh::format::RaceInputs& inputs,
            double steps) {
  state.counters["redrives_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["steps_per_s"] = benchmark::Counter(steps, benchmark::Counter::kIsRate);
  state.counters["steps"] = static_cast<double>(r.poses.size());
  state.counters["inputs_bytes"] = static_cast<double>(dh::format::encodeRaceInputs(inputs).size());
  state.counters["recording_bytes"] = static_cast<double>(recordingBytes(r));
}

void RedriveGhostRace10Laps(benchmark::State& state) {
  const RaceSetup setup = ghostRaceSetup(static_cast<int>(state.range(0)), sprintCars(), 3, 1, 10);
  const GhostRun run = driveGhostRace(setup, 0.42, {});
  RedriveResult r;
  double steps = 0;
  for (auto _ : state) {
    r = redrive(setup, run.inputs);
    steps += static_cast<double>(r.poses.size());
    benchmark::DoNotOptimize(r.poses.data());
  }
  report(state, r, run.inputs, steps);
}
BENCHMARK(RedriveGhostRace10Laps)->Arg(1)->Arg(9)->Unit(benchmark::kMillisecond);

void RedriveSingleRace10Laps(benchmark::State& state) {
  RunOptions o;
  o.track = static_cast<int>(state.range(0));
  o.laps = 10;
  RaceRunner runner(o);
  runner.run();
  const RaceSetup setup = runner.world().setup();
  const dh::format::RaceInputs inputs = runner.world().inputs();
  RedriveResult r;
  double steps = 0;
  for (auto _ : state) {
    r = redrive(setup, inputs);
    steps += static_cast<double>(r.poses.size());
    benchmark::DoNotOptimize(r.poses.data());
  }
  report(state, r, inputs, steps);
}
BENCHMARK(RedriveSingleRace10Laps)->Arg(1)->Arg(9)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

// Simulated frames per second of a four-car race with the autopilot at the wheel: the race
// rules alone (physics, opponents, laps) and the whole race scene in the headless game
// (display tree, transitions, timers, input and audio bookkeeping as well). A frame has
// 33.3 ms of wall time on a device; the budget share is the part of that one frame takes.
#include <benchmark/benchmark.h>
#include <time.h>

#include <chrono>

#include "platform/motion/frame_clock.hpp"
#include "tests/race/race_runner.hpp"
#include "tests/support/headless_game.hpp"

namespace {

constexpr double kFrameBudgetMs = 1000.0 / 30.0;

double threadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Wall-clock rate, and the rate on the CPU time of this thread (the profile's durable save
// at the race end waits on the disk, which is no work of the game's one core).
void setRates(benchmark::State& state, double frames, double seconds, double cpuSeconds) {
  state.counters["frames_per_s"] = frames / seconds;
  state.counters["frames_per_cpu_s"] = frames / cpuSeconds;
  state.counters["budget_share_%"] = 100.0 * (cpuSeconds * 1000.0 / frames) / kFrameBudgetMs;
  state.counters["frames_per_race"] = frames / static_cast<double>(state.iterations());
}

void RaceRules10Laps(benchmark::State& state) {
  double frames = 0, seconds = 0, cpu = 0;
  std::uint32_t seed = 1;
  for (auto _ : state) {
    dh::race::testing::RunOptions o;
    o.track = static_cast<int>(state.range(0));
    o.laps = 10;
    o.seed = seed++;
    dh::race::testing::RaceRunner runner(o);
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = threadCpuSeconds();
    const auto r = runner.run();
    cpu += threadCpuSeconds() - cpuStart;
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    frames += r.frames;
    benchmark::DoNotOptimize(r.result);
  }
  setRates(state, frames, seconds, cpu);
}
BENCHMARK(RaceRules10Laps)->Arg(1)->Arg(9)->Unit(benchmark::kMillisecond);

void RaceScene10Laps(benchmark::State& state) {
  double frames = 0, seconds = 0, cpu = 0;
  unsigned seed = 1;
  for (auto _ : state) {
    state.PauseTiming();
    dh::testing::HeadlessGame game({.seed = seed++, .ads = dh::AdFill::None});
    game.run("set TrackID number " + std::to_string(state.range(0)));
    game.run("set NoLapsSingle number 10");
    game.run("set ShowAds boolean false");
    game.run("set-global GameType text Single");
    game.run("set-global CarTyper text \"\"");
    game.run("open game");
    game.wait(500);
    game.run("autopilot on");
    state.ResumeTiming();
    const long first = game.platform().clock.frame();
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = threadCpuSeconds();
    for (int s = 0; s < 300 && game.scene() == "game"; ++s) game.wait(1000);
    cpu += threadCpuSeconds() - cpuStart;
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    frames += static_cast<double>(game.platform().clock.frame() - first);
  }
  setRates(state, frames, seconds, cpu);
}
BENCHMARK(RaceScene10Laps)->Arg(1)->Arg(9)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();

/*
 * Replays recorded step controls through a fresh RaceWorld and collects the player's pose after
 * each step, while a listener gathers lap times and the finish from the race's events. Inputs of
 * another engine version are refused before a world is built.
 */
#include "race/engine/redrive.hpp"

namespace dh::race {
namespace {

// What the race tells while it is driven again: its lap times and its finish.
class Listener : public RaceEvents {
 public:
  // Refers to redrive's own pointer, because the listener must exist before the world it reads;
  // redrive sets the pointer once the world is built.
  Listener(RedriveResult& out, const RaceWorld*& world) : out_(out), world_(world) {}
  void lastLapChanged(const std::string& text) override {
    out_.lapTexts.push_back(text);
    out_.lapTimes.push_back(world_->lapClock().value());
  }
  void playerFinished() override {
    out_.finished = true;
    // frameLogic has already recorded the current step, so with 601 steps on record the finish
    // fell in step 600.
    out_.finishStep = world_->steps() - 1;
    out_.finishTime = world_->totalClock().value();
    out_.finishText = world_->totalClock().text();
  }

 private:
  RedriveResult& out_;
  const RaceWorld*& world_;
};

CarPose poseOf(RaceWorld& world) {
  return {world.position(world.player()), world.heading(world.player())};
}

}  // namespace

void driveStep(RaceWorld& world, const StepControls& controls, long greenStep) {
  if (world.steps() == greenStep) world.greenLight();
  world.frameLogic(controls);
  world.stepPhysics();
}

RedriveResult redrive(const RaceSetup& setup, const format::RaceInputs& inputs) {
  RedriveResult out;
  if (inputs.engineVersion != kEngineVersion) {
    out.outcome = RedriveOutcome::WrongVersion;
    return out;
  }
  const RaceWorld* seen = nullptr;
  Listener listener(out, seen);
  RaceWorld world(setup, &listener);
  seen = &world;
  out.start = poseOf(world);
  out.greenStep = static_cast<long>(inputs.greenStep);
  out.poses.reserve(inputs.steps.size());
  for (const std::uint8_t state : inputs.steps) {
    driveStep(world, controlsOf(state), out.greenStep);
    out.poses.push_back(poseOf(world));
  }
  out.bestLap = world.bestLap();
  out.finishingCars = world.finishingCars();
  out.resultText = world.resultText();
  return out;
}

}  // namespace dh::race

#pragma once
// Replays a downloaded race recording (OpGame: the recording split on ",") as the ghost, in
// step with the recording: during the first 51 frames one sample a frame, from frame 52 on one
// sample every third frame (52, 55, 58 ...) spread over its three frames in equal steps, the
// heading jumping to the sample's rotation at the start of its three frames. So the ghost is on
// each recorded position on the same frame after the green light as the recorded car was.
//
// When the values run out (the closing "/", the end of the list) or a value is not a plain
// number, the ghost stays where it is for the rest of the race. So do values no race can
// produce (a step or heading far beyond any car's), which would otherwise throw the ghost's
// body out of the physics engine's range.
#include <string>
#include <vector>

#include "race/engine/physics/physics_world.hpp"

namespace dh::ghost {

struct GhostPose {
  physics::Vec2 at;
  double rotation = 0;
};

class GhostReplay {
 public:
  // `values` must outlive the replay (the global OpGame does).
  GhostReplay(const std::vector<std::string>& values, GhostPose start);

  // One running frame after the green light; the ghost's pose for this frame.
  GhostPose frame();

  bool stopped() const { return stopped_; }
  long frames() const { return frames_; }
  long samplesTaken() const { return samples_; }

  // Bounds of a believable sample: a car covers about 25 units a frame at most, and a heading
  // grows by one turn a lap; anything past these ends the replay.
  static constexpr double kMaxStep = 10000;
  static constexpr double kMaxRotation = 1e7;

 private:
  // The next three values as the sample being played; false when the replay ends.
  bool takeSample();

  const std::vector<std::string>& values_;
  std::size_t next_ = 0;
  GhostPose pose_;
  double dx_ = 0, dy_ = 0;  // the sample being played
  long frames_ = 0;
  long samples_ = 0;
  bool stopped_ = false;
};

}  // namespace dh::ghost

/*
 * Moves the ghost by one recorded step, or a share of one, per call of frame(). takeSample() fills
 * the step and heading that frame() applies; once it fails, stopped_ stays set and the pose no
 * longer changes.
 */
#include "online/ghost/ghost_replay.hpp"

#include <cmath>

#include "formats/numbers.hpp"
#include "formats/recording.hpp"

namespace dh::ghost {

GhostReplay::GhostReplay(const std::vector<std::string>& values, GhostPose start)
    : values_(values), pose_(start) {}

bool GhostReplay::takeSample() {
  if (stopped_) return false;
  const auto stop = [this] {
    stopped_ = true;
    return false;
  };
  double v[3];
  for (double& value : v) {
    if (next_ >= values_.size()) return stop();  // the list ends
    const auto number = format::parseDecimal(values_[next_++]);
    if (!number) return stop();  // the closing "/", or a value that is not a number
    value = *number;
  }
  // Tested before anything is stored, so a rejected sample leaves the last heading in place.
  if (std::abs(v[0]) > kMaxStep || std::abs(v[1]) > kMaxStep || std::abs(v[2]) > kMaxRotation) return stop();
  dx_ = v[0];
  dy_ = v[1];
  pose_.rotation = v[2];
  ++samples_;
  return true;
}

GhostPose GhostReplay::frame() {
  ++frames_;
  if (frames_ <= format::kSingleFrameSamples) {
    if (takeSample()) {
      // Subtracted because a sample holds the previous position minus the new one.
      pose_.at.x -= dx_;
      pose_.at.y -= dy_;
    }
    return pose_;
  }
  if ((frames_ - format::kSingleFrameSamples - 1) % format::kFramesPerLaterSample == 0) takeSample();
  if (!stopped_) {
    pose_.at.x -= dx_ / format::kFramesPerLaterSample;
    pose_.at.y -= dy_ / format::kFramesPerLaterSample;
  }
  return pose_;
}

}  // namespace dh::ghost

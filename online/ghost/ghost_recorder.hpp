#pragma once
// Writes the player's race into the race recording "data.txt" while the ghost race runs:
// frame by frame from the green light, a sample on each of the first 51 frames and then on
// every third frame, each sample written to the open file as it is taken (nothing of the
// recording stays in memory). dx and dy are measured from the car's exact position at the
// previous sample, not from the written, cut values.
#include <filesystem>
#include <fstream>
#include <optional>

#include "formats/recording.hpp"
#include "race/engine/physics/physics_world.hpp"

namespace dh::ghost {

class GhostRecorder {
 public:
  // Creates (or empties) the file and holds it open. `start` is the car's start position.
  // false when the file cannot be created: the race then runs without recording.
  bool open(const std::filesystem::path& file, physics::Vec2 start);
  // One running frame after the green light: the car's position and heading now.
  void frame(physics::Vec2 now, double rotation);
  // Writes the closing "/" and closes the file; does nothing once closed (or never opened).
  void close();

  bool isOpen() const { return out_.is_open(); }
  long frames() const { return sampler_ ? sampler_->frames() : 0; }
  long samples() const { return samples_; }

 private:
  std::ofstream out_;
  std::optional<format::RecordingSampler> sampler_;
  long samples_ = 0;
};

}  // namespace dh::ghost

#include "online/ghost/ghost_recorder.hpp"

#include <cmath>

#include "formats/recording.hpp"
#include "log/log.hpp"

namespace dh::ghost {
namespace {

// The physics engine keeps headings as single-precision radians, so a car facing -90 reads
// back as -90.000005 and would be written -90.01. That noise stays below a few ten-thousandths
// of a degree over a whole race (ten laps turn the car by some 3,600 degrees): drop what lies
// below a thousandth before the value is cut to hundredths.
double withoutEngineNoise(double degrees) {
  return std::round(degrees * 1000) / 1000;
}

}  // namespace

bool GhostRecorder::open(const std::filesystem::path& file, physics::Vec2 start) {
  close();
  out_.open(file, std::ios::binary | std::ios::trunc);
  last_ = start;
  frames_ = 0;
  samples_ = 0;
  if (!out_) {
    log::warn("game2", "cannot create ", file.string(), "; the race is not recorded");
    out_.close();
    return false;
  }
  return true;
}

void GhostRecorder::frame(physics::Vec2 now, double rotation) {
  if (!out_.is_open()) return;
  if (!format::isSampleFrame(++frames_)) return;
  out_ << format::formatSample({last_.x - now.x, last_.y - now.y, withoutEngineNoise(rotation)});
  last_ = now;
  ++samples_;
}

void GhostRecorder::close() {
  if (!out_.is_open()) return;
  out_ << format::kRecordingEnd;
  out_.close();
  if (out_.fail()) log::warn("game2", "the race recording could not be written completely");
}

}  // namespace dh::ghost

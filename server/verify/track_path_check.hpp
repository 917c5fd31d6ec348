#pragma once
// The recorded path of an upload replayed on its track, the way another player's game will
// replay it: from the start slot it was recorded from, sample by sample with the written
// (cut) values. It must cross the start/finish line and the seven checkpoints in the race's
// order for ten laps, its time must agree with the uploaded timer, and it must never move
// faster than the fastest car.
#include <optional>
#include <string>
#include <vector>

#include "server/service/upload_check.hpp"

namespace dh::server {

// What the replay found, for the verdict and for tests.
struct PathReplay {
  int laps = 0;                      // counted crossings of the line beyond the first
  std::optional<double> clockStart;  // frame of the first touch of the line
  std::optional<double> finish;      // frame of the finishing crossing
  double fastest = 0;                // highest speed between two samples, units per second
  long fastestSample = 0;
  // Frames of the counted crossings of the line, the first one (the start of lap 1) included:
  // the lap splits of the race's page.
  std::vector<double> lineCrossings;
};

PathReplay replayPath(int track, int recordedSlot, const std::vector<format::Sample>& samples);

class TrackPathCheck final : public PathCheck {
 public:
  std::optional<std::string> refuse(const RaceUpload& upload,
                                    const std::vector<format::Sample>& samples) const override;

  // The timer may lie this far below the path's own time, and this far above the time from the
  // green light (the race clock may have been started by the other car, which crossed first).
  static constexpr double kTimerTolerance = 0.5;
  // How near the centre of the car must come to a sensor to touch it: about half a car.
  static constexpr double kTouchMargin = 6;
};

}  // namespace dh::server

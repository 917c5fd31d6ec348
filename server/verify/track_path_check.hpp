#pragma once
// The recorded path of an upload replayed on its track, the way another player's game will
// replay it: from the start slot it was recorded from, sample by sample with the written
// (cut) values. It must be a path a car of its class can drive: the body on the dirt, no
// faster than the class's top speed, speeding up, slowing down and turning no harder than its
// engine and steering can, every sample to the end of the recording. It must cross the
// start/finish line and the seven checkpoints in the race's order for ten laps, stop recording
// soon after the finish, and its time must agree with the uploaded timer.
#include <optional>
#include <string>
#include <vector>

#include "server/service/upload_check.hpp"

namespace dh::server {

// A counted crossing of the line or a checkpoint: when (in frames from the green light) and
// where the car's centre was. A sensor counts when the car's body touches it, as in the race.
struct Crossing {
  double frame = 0;
  double x = 0;
  double y = 0;
};

// What the replay found, for the verdict, the fingerprint and the measurements. The limits are
// those of the class; every figure is the worst sample of the whole recording.
struct PathReplay {
  int laps = 0;                      // counted crossings of the line beyond the first
  std::optional<double> clockStart;  // frame of the first touch of the line
  std::optional<double> finish;      // frame of the finishing crossing
  long samplesAfterFinish = 0;
  std::vector<Crossing> crossings;  // from the first touch of the line to the finish

  double fastest = 0;  // highest speed of a sample, units per second
  long fastestSample = 0;
  // Least room between the body and a wall, with the most the cut values can have moved the
  // path on that far (negative: into the wall by that much at best).
  double tightest = 1e300;
  long tightestSample = 0;
  // Largest change of velocity between two samples away from the walls, as a share of what the
  // class's engine can make in that time (1 is the engine at full push every frame).
  double hardestPush = 0;
  long hardestPushSample = 0;
  // Largest turn of the heading in one frame, degrees, away from the walls.
  double sharpestTurn = 0;
  long sharpestTurnSample = 0;
  // Frames of the counted crossings of the line, the first one (the start of lap 1) included:
  // the lap splits of the race's page.
  std::vector<double> lineCrossings;
};

PathReplay replayPath(int track, int recordedSlot, int carType, const std::vector<format::Sample>& samples);

class TrackPathCheck final : public PathCheck {
 public:
  using PathCheck::refuse;
  std::optional<std::string> refuse(const RaceUpload& upload, const std::vector<format::Sample>& samples,
                                    PathPrint* print) const override;
  void fingerprint(const RaceUpload& upload, const std::vector<format::Sample>& samples,
                   PathPrint& print) const override;
  bool samePath(std::string_view a, std::string_view b) const override;
  std::int64_t printKeyTolerance() const override;

  // The timer may lie this far below the path's own time, and this far above the time from the
  // green light (the race clock may have been started by the other car, which crossed first).
  static constexpr double kTimerTolerance = 0.5;
  // The farthest a car's centre can be from a sensor while its body touches it: the longest
  // reach of any class (a modified's or late model's half diagonal, 22.8).
  static constexpr double kTouchMargin = 23;
  // The engine lets a body sink this far into a wall while it pushes it out again.
  static constexpr double kWallGive = 3;
  // Within this distance of a wall (units) the car may be hitting it: a knock changes its
  // velocity and heading beyond what the engine and steering do, so only its speed is held
  // to the engine there (a knock never makes a car faster).
  static constexpr double kContactZone = 3;
  static constexpr long kMaxSamplesAfterFinish = server::kMaxSamplesAfterFinish;
};

}  // namespace dh::server

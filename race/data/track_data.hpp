#pragma once
// Track data of the ten ovals: the solid outline of each track, its checkpoints and racing
// lines, and the sensor and grid geometry the race builds from them. Plain C++ with no
// platform dependency, so the online race service checks uploaded races against the same
// numbers the game drives on.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "race/data/geometry_types.hpp"

namespace dh::trackdata {

// A track number 1 to kTracks (race/data/game_counts.hpp).
bool isTrack(int track);

// World rectangle of every track, in content units, origin top-left, y down.
inline constexpr double kWorldWidth = 2000;
inline constexpr double kWorldHeight = 1000;

// Fastest speed any car reaches on its own power, in content units per second, with a
// margin; a recording that moves faster than this was not driven. The fastest car (sprint car
// index 12 with both upgrades) tops out at 544 on a straight; holding a corner at its full
// handling factor could sustain 693 at most; races with the autopilot on all ten tracks, in
// the middle of the lane or along the outer wall, never went above 571. 750 leaves room for a
// push from another car.
inline constexpr double kFastestCarTopSpeed = 750;

// One fixture of the static "Track" body.
struct Fixture {
  std::string id;  // always empty
  double density = 2;
  double friction = 0.1;
  double bounce = 0;
  unsigned categoryBits = 1;
  unsigned maskBits = 65535;
  std::vector<double> shape;  // x, y, x, y ... relative to the world centre, at most 8 vertices
};

// The outline table: the solid fixtures of every track, looked up by "track" + n.
class OutlineTable {
 public:
  explicit OutlineTable(double scale);
  // The fixtures of "track1" .. "track10"; an empty list for any other name.
  const std::vector<Fixture>& get(std::string_view name) const;
  double scale() const { return scale_; }

 private:
  double scale_;
  std::vector<std::vector<Fixture>> tracks_;  // of track 1, 2, ...
};

// Builds the table with every coordinate multiplied by `scale` (the race passes 1).
OutlineTable buildTracks(double scale);

// The island and outer wall rings and the solid pieces of a track (1 to 10); the art is
// drawn from these. Precondition: isTrack(track).
const TrackGeometry& geometry(int track);

// A fresh list of rows of a track's list: "CheckPoints" (x, y, rotation), "Points1",
// "Points2", "PointsStart1", "PointsStart2" (x, y), "Checks1", "Checks2", "ChecksStart1",
// "ChecksStart2" (offset x, offset y, rotation, onStraight as 0 or 1). Tracks 1 and 8 share
// one set. An unknown track or list name gives an empty list.
std::vector<std::vector<double>> getData(int track, std::string_view listName);

// The raw tables behind getData. Precondition: isTrack(track).
const TrackPaths& paths(int track);

// An axis-aligned rectangle before rotation: centre, size and rotation in degrees
// (clockwise on screen) about the centre, world coordinates.
struct SensorRect {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;
  double rotation = 0;
};

// A start position: centre and heading in degrees (0 up, clockwise).
struct GridSlot {
  double x = 0;
  double y = 0;
  double heading = 0;
};

inline constexpr double kSensorLength = 300;  // checkpoints and racing-line triggers
inline constexpr double kSensorThickness = 4;

// The start/finish sensor: 15 x 250 at (1000, 225), on track 6 at (1000, 200).
SensorRect startFinishRect(int track);
// Checkpoints 1 to 7 (index 0 is checkpoint 1): 300 x 4 at the "CheckPoints" rows.
std::array<SensorRect, kCheckpointCount> checkpointRects(int track);
// Racing-line trigger of point `point` (1 to 6) of line `line` (1 or 2), or of start point
// 1 or 2 when `start` is true.
SensorRect pointTriggerRect(int track, int line, int point, bool start);
inline constexpr int kGridSlots = 4;
inline constexpr int kGhostSlots = 2;
// The four grid slots of a race, slot 1 first, heading 270.
std::array<GridSlot, kGridSlots> gridSlots(int track);
// The two start slots of the ghost race, heading -90.
std::array<GridSlot, kGhostSlots> ghostSlots(int track);

}  // namespace dh::trackdata

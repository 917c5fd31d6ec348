#pragma once
// Makes race recordings the way the game's ghost race writes them, by driving a point round a
// line through the dirt of a track from the track data, as fast as asked where an engine could
// and never pushing harder than one (up to about 350 units/s). Used to upload races that pass
// the service's checks, and variants that must not.
#include <string>
#include <vector>

#include "formats/form.hpp"
#include "formats/recording.hpp"

namespace dh::test {

struct RaceRoute {
  int track = 1;
  int slot = 1;            // start slot the race is recorded from (1 or 2)
  double speed = 300;      // units per second
  int laps = 10;           // laps driven after the first crossing of the line
  int skipCheckpoint = 0;  // 1 to 7: go round that checkpoint, beyond the wall, instead of through it
  double lane = 0.5;       // the line driven, from the infield (0) to the outer wall (1)
  int weave = 0;  // 1 to 10: the line weaves about its lane, twenty units each way, in one of ten phases
};

struct MadeRace {
  std::string recording;  // the whole "data.txt"
  double timer = 0;       // the race time the game would show, seconds
  std::size_t samples = 0;
};

MadeRace makeRace(const RaceRoute& route);

// Length of one lap round the line of a lane.
double laneLength(int track, double lane);

// The upload form of a made race, every field as the game sends it.
format::Form uploadForm(const std::string& userId, int track, const std::string& recording, double timer,
                        int slot = 1, int car = 7, int carType = 4, int carNumber = 42);

}  // namespace dh::test

#pragma once
// Lap and checkpoint counting and the running positions of the four cars. A lap counts only
// when the car has crossed checkpoints 1 to 7 in order since its previous counted crossing of
// the line; positions exchange only when a car has crossed more sensors than the car ahead.
#include <array>

#include "race/data/geometry_types.hpp"
#include "race/engine/race_counts.hpp"

namespace dh::race {

struct LapState {
  int lap = 0;           // counted crossings of the start/finish line
  int checkPoint = 0;    // sensor to cross next: 0 the line, 1 to 7 the checkpoints
  int checkCounter = 0;  // sensors crossed in order since the start
  int myPosition = 1;    // 1 to kFieldSize
  bool raceOver = false;
};

inline constexpr int kStartFinishId = 0;
using trackdata::kCheckpointCount;

struct CrossingResult {
  bool lapCounted = false;     // the start/finish line was due: `lap` grew
  bool sensorCounted = false;  // the sensor was due: `checkCounter` grew
};

// The lap part of a crossing (step 1): the line was due, so `lap` grows. Call before
// countSensor, which then moves on to the next sensor.
bool countLap(LapState& car, int sensorId);
// The checkpoint part of a crossing (step 2).
bool countSensor(LapState& car, int sensorId);

// The field of a race: the player and the opponents in creation order.
struct RaceField {
  LapState* player = nullptr;
  std::array<LapState*, kOpponentCount> opponents{};
  int opponentCount = 0;
};

// Positions after a crossing of the player's car.
void updatePositionsForPlayer(RaceField& field);
// Positions after a crossing of opponent `index` (0-based, creation order).
void updatePositionsForOpponent(RaceField& field, int index);

}  // namespace dh::race

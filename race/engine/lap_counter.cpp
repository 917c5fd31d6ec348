/*
 * Moves a car round a cycle of sensors and swaps positions when it has crossed more than a car
 * placed ahead of it. The position updates read the counter that countSensor raises, so they
 * belong after it.
 */
#include "race/engine/lap_counter.hpp"

#include <utility>

namespace dh::race {

bool countLap(LapState& car, int sensorId) {
  if (sensorId != kStartFinishId || car.checkPoint != kStartFinishId) return false;
  ++car.lap;
  return true;
}

bool countSensor(LapState& car, int sensorId) {
  if (car.checkPoint != sensorId) return false;
  ++car.checkCounter;
  car.checkPoint = car.checkPoint == kCheckpointCount ? 0 : car.checkPoint + 1;
  return true;
}

namespace {

void exchangeIfAhead(LapState& mover, LapState& other) {
  // Equal counters swap nothing: drawing level is not enough to pass.
  if (mover.checkCounter > other.checkCounter && mover.myPosition > other.myPosition) {
    std::swap(mover.myPosition, other.myPosition);
  }
}

}  // namespace

void updatePositionsForPlayer(RaceField& field) {
  for (int i = 0; i < field.opponentCount; ++i) exchangeIfAhead(*field.player, *field.opponents[i]);
}

void updatePositionsForOpponent(RaceField& field, int index) {
  LapState& x = *field.opponents[index];
  for (int i = 0; i < field.opponentCount; ++i) {
    // When i equals index, x meets itself and the strict comparison fails.
    exchangeIfAhead(x, *field.opponents[i]);
    exchangeIfAhead(x, *field.player);
  }
}

}  // namespace dh::race

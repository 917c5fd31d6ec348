#pragma once
// The service's drive of a race again with the race engine the game races with
// (race/engine/redrive.hpp): the same world, the same steps, the same controls. A ghost race
// is driven with the player's car alone on the track (its ghost touches nothing and never
// moves here); a race with a best lap in it is driven whole, with the computer drivers, who
// touch the player's car, from the race's seed.
#include "server/service/race_drive.hpp"

namespace dh::server {

class EngineRaceDriver final : public RaceDriver {
 public:
  int engineVersion() const override;
  GhostRaceDrive driveGhostRace(const RaceUpload& race, const DriveSettings& settings,
                                const format::RaceInputs& inputs) const override;
  LapRaceDrive driveLapRace(const LapRace& race, const format::RaceInputs& inputs) const override;
};

}  // namespace dh::server

#pragma once
// The service's own drive of a race from the player's controls, step by step with the engine
// the game races with. An interface, so that the protocol's checks stand apart from the engine
// that drives (server/verify/engine_drive.hpp is the real one).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "formats/race_inputs.hpp"
#include "formats/recording.hpp"
#include "server/store/race_store.hpp"

namespace dh::server {

// What the upload's fields leave out of the ghost race's setup.
struct DriveSettings {
  int engineUpgrade = 0;
  int tyreUpgrade = 0;
  int butConfig = 1;
};

// The ghost race driven again: the player's car alone on the track (a ghost touches nothing),
// from the slot the race was recorded from.
struct GhostRaceDrive {
  std::vector<format::Sample> samples;  // the recording the ghost race writes of this drive
  bool finished = false;
  int laps = 0;                      // laps completed
  std::int64_t timerHundredths = 0;  // the race clock at the finish, as the top bar shows it
  // From the green light to the finish: the most the clock can show, had the other car
  // started it by crossing the line first.
  std::int64_t greenToFinishHundredths = 0;
  long samplesAfterFinish = 0;
};

// A race with a best lap in it, as the lap's submission describes it (formats/protocol.hpp,
// submitlap): the grid is "alone" (a ghost race) or the three computer drivers
// (formats/race_grid.hpp).
struct LapRace {
  int track = 1;
  int carType = 4;
  int car = 1;
  int engineUpgrade = 0;
  int tyreUpgrade = 0;
  int laps = 5;
  std::string grid;
  int difficulty = 2;
  std::uint32_t seed = 0;
  int startSlot = 1;
  int butConfig = 1;
};

struct LapRaceDrive {
  std::optional<std::string> refusal;  // the race's setup cannot be driven, in one line
  bool finished = false;
  int laps = 0;                           // laps completed
  std::optional<std::int64_t> bestLapMs;  // the race's best lap in whole milliseconds
};

class RaceDriver {
 public:
  virtual ~RaceDriver() = default;
  // The version of the engine that drives; inputs of another are not driven.
  virtual int engineVersion() const = 0;
  // `race` holds the upload's track, class, car and start slot (the downloader's).
  virtual GhostRaceDrive driveGhostRace(const RaceUpload& race, const DriveSettings& settings,
                                        const format::RaceInputs& inputs) const = 0;
  virtual LapRaceDrive driveLapRace(const LapRace& race, const format::RaceInputs& inputs) const = 0;
};

}  // namespace dh::server

#pragma once
// Genuine races for the service's tests: the race engine the game races with, driven step by
// step by the game's autopilot on the race's own controls, from the countdown to three seconds
// after the finish, as the game runs a race. Each gives what the game sends: a ghost race's
// recording, its timer and its controls; a race with the computer drivers, its best lap and
// its controls. The service drives them again and must find the same.
#include <cstdint>
#include <string>

#include "formats/form.hpp"

namespace dh::test {

struct GenuineDriving {
  int track = 1;
  int carType = 4;
  int car = 7;
  int upgrades = 0;    // both, 0 or 10
  double lane = 0.42;  // the autopilot's line, from the island (0) to the outer wall (1)
  // The share of steps with the throttle held (the rest coast), spread evenly: a slower driver.
  double pace = 1;
  int butConfig = 1;
};

// A ghost race from start slot `slot` (the player's car alone: a ghost touches nothing).
struct GhostRaceRun {
  std::string recording;  // the whole "data.txt"
  double timer = 0;       // the time the top bar shows at the finish, seconds
  std::string inputs;     // the race's controls, as the upload carries them
  bool finished = false;
  std::size_t samples = 0;
  GenuineDriving driving;
};
GhostRaceRun driveGhostRace(const GenuineDriving& driving, int slot = 1);

// What the ghost race leaves beside its recording for the upload (protocol::kRaceInputsFile):
// the race's controls with the settings it was driven with.
std::string controlsFile(const GhostRaceRun& race);

// The upload of a ghost race, every field as the game sends it (`slot` the slot it was driven from).
format::Form genuineUpload(const std::string& userId, const GenuineDriving& driving, int slot,
                           const GhostRaceRun& race, int carNumber = 42);

// A single race against the computer drivers, its field drawn from `seed` as the game draws it.
struct LapRaceRun {
  int laps = 3;
  std::uint32_t seed = 1;
  int difficulty = 2;
  int startSlot = 1;
  std::int64_t bestLapMs = 0;
  std::string inputs;
  std::string fields;  // the race's fields of the lap's submission, as the game saves them
  bool finished = false;
};
LapRaceRun driveSingleRace(const GenuineDriving& driving, int laps, std::uint32_t seed, int difficulty = 2);

// The best lap's submission with its race, every field as the game sends it (the race's fields
// made by the game's own race/engine/lap_race_fields.hpp).
format::Form genuineLap(const std::string& userId, const GenuineDriving& driving, const LapRaceRun& race);

}  // namespace dh::test

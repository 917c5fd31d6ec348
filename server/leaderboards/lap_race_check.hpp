#pragma once
// A best lap with the race it was set in: the race's setup and controls read from the lap's
// submission (formats/protocol.hpp, submitlap) and driven again whole, with the computer
// drivers; the lap that reaches the board is the best lap of the service's own drive.
#include <cstdint>
#include <optional>
#include <string>

#include "formats/form.hpp"
#include "server/service/race_drive.hpp"

namespace dh::server {

// The steps of a race's controls the service drives for a lap: thirty laps at a slow pace.
inline constexpr std::size_t kMaxLapRaceSteps = 20 * 60 * 30;

// The one-line reason of a lap sent alone, by an older game.
inline constexpr std::string_view kLapWithoutRace =
    "a lap reaches the world board only with the race it was set in, which the service drives again; "
    "please update the game";

// The race of a lap's submission read: its setup and controls, each field in its range.
struct LapRaceRead {
  std::optional<LapRace> race;
  std::optional<format::RaceInputs> inputs;  // set with `race`
  std::string reason;                        // otherwise why not, one line
};
LapRaceRead readLapRace(const format::Form& form, int track, const RaceDriver& driver);

struct LapVerdict {
  std::optional<std::int64_t> lapMs;  // the drive's best lap, the one claimed
  std::string reason;                 // otherwise why not, one line
};

// Drives the race again; `claimedMs` is the lap the game sent.
LapVerdict driveLapRace(const LapRace& race, const format::RaceInputs& inputs, std::int64_t claimedMs,
                        const RaceDriver& driver);

}  // namespace dh::server

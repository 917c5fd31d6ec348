/*
 * Checks a submitted best lap by driving its whole race again. readLapRace comes first: it turns
 * the form into a race setup and its controls, or gives a one-line reason why it cannot.
 * driveLapRace then hands both to the RaceDriver and accepts the lap only when the drive finishes
 * and its best lap equals the claimed one to the millisecond.
 */
#include "server/leaderboards/lap_race_check.hpp"

#include <cstdio>

#include "formats/numbers.hpp"
#include "formats/protocol.hpp"
#include "server/service/upload_check.hpp"

namespace dh::server {
namespace {

namespace lap = protocol::submitlap;

LapVerdict refused(std::string reason) {
  return {std::nullopt, std::move(reason)};
}

std::string seconds(std::int64_t ms) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f s", static_cast<double>(ms) / 1000.0);
  return text;
}

// Where each whole-number field of the lap's race goes.
struct WholeField {
  // The allowed range travels with the field, so a new whole-number setting needs only a row in
  // the table below.
  const protocol::Field& field;
  int LapRace::*target;
};
constexpr WholeField kWholeFields[] = {
    {lap::kCarType, &LapRace::carType},
    {lap::kKart, &LapRace::car},
    {lap::kEngineUpgrade, &LapRace::engineUpgrade},
    {lap::kTyreUpgrade, &LapRace::tyreUpgrade},
    {lap::kLaps, &LapRace::laps},
    {lap::kDifficulty, &LapRace::difficulty},
    {lap::kStartSlot, &LapRace::startSlot},
    {lap::kButConfig, &LapRace::butConfig},
};

// The race's setup from the form, or why it is none.
std::optional<LapRace> readRace(const format::Form& form, int track, std::string& reason) {
  LapRace race;
  race.track = track;
  for (const auto& [field, target] : kWholeFields) {
    const auto* text = format::findField(form, field.name);
    const auto value = text ? format::parseWhole(*text) : std::nullopt;
    // Text that does not parse as a whole number is reported as out of range, like a value beyond
    // the limits. The check also comes before the cast to int.
    if (!value || *value < field.low || *value > field.high) {
      reason = std::string(field.name) + (text ? " is out of range" : " is missing");
      return std::nullopt;
    }
    race.*target = static_cast<int>(*value);
  }
  // The range check alone would let through values between 0 and the upgrade step, so both
  // upgrades are tested again here.
  for (const int upgrade : {race.engineUpgrade, race.tyreUpgrade}) {
    if (upgrade != 0 && upgrade != protocol::drive::kUpgradeStep) {
      reason = "an upgrade is 0 or " + std::to_string(protocol::drive::kUpgradeStep);
      return std::nullopt;
    }
  }
  const auto* seed = format::findField(form, lap::kSeed.name);
  const auto seedValue = seed ? format::parseWhole(*seed) : std::nullopt;
  if (!seedValue || *seedValue < lap::kSeed.low || *seedValue > lap::kSeed.high) {
    reason = "seed is out of range";
    return std::nullopt;
  }
  race.seed = static_cast<std::uint32_t>(*seedValue);
  // The pointer is used unchecked, so readRace relies on readLapRace having dealt with missing
  // fields first.
  race.grid = *format::findField(form, lap::kGrid.name);
  return race;
}

}  // namespace

LapRaceRead readLapRace(const format::Form& form, int track, const RaceDriver& driver) {
  LapRaceRead read;
  switch (protocol::addedFieldsIn(protocol::kSubmitLap, form)) {
    case protocol::AddedFields::None:
      read.reason = std::string(kLapWithoutRace);
      return read;
    case protocol::AddedFields::Some:
      for (const protocol::Field& field : lap::kFields) {
        if (format::findField(form, field.name)) continue;
        read.reason = "missing field " + std::string(field.name);
        return read;
      }
      break;
    case protocol::AddedFields::All:
      break;
  }
  auto race = readRace(form, track, read.reason);
  if (race) read.inputs = readInputs(form, driver, kMaxLapRaceSteps, read.reason);
  // The race is handed over only once the controls are read as well, so a caller finds both set or
  // a reason.
  if (read.inputs) read.race = std::move(race);
  return read;
}

LapVerdict driveLapRace(const LapRace& race, const format::RaceInputs& inputs, std::int64_t claimedMs,
                        const RaceDriver& driver) {
  const LapRaceDrive drive = driver.driveLapRace(race, inputs);
  if (drive.refusal) return refused(*drive.refusal);
  if (!drive.finished)
    return refused("the race's controls do not finish the race: the service's drive completes " +
                   std::to_string(drive.laps) + " of " + std::to_string(race.laps) + " laps");
  // There is no tolerance: a claim of 61234 against a drive of 61235 is refused, with the times
  // shown as 61.234 s and 61.235 s. The message dereferences bestLapMs, so a finished drive must
  // carry a best lap.
  if (drive.bestLapMs != claimedMs)
    return refused("the best lap of the service's drive of the race is " + seconds(*drive.bestLapMs) +
                   ", not " + seconds(claimedMs));
  return {drive.bestLapMs, {}};
}

}  // namespace dh::server

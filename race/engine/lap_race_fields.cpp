/*
 * Flattens a race's setup and recorded inputs into one form-encoded string. Plain numbers share
 * one decimal formatter, while the grid and the inputs go through encoders of their own.
 */
#include "race/engine/lap_race_fields.hpp"

#include "formats/form.hpp"
#include "formats/protocol.hpp"
#include "formats/race_grid.hpp"

namespace dh::race {
namespace {

// The computer drivers in the order the race made them, or "alone" in a ghost race.
std::string gridText(const RaceSetup& setup) {
  if (setup.ghost) return std::string(protocol::submitlap::kGridAlone);
  format::GridCars cars;
  // One index i ties an opponent's grid entry to its upgrades, so the three arrays must keep the
  // same order.
  for (std::size_t i = 0; i < cars.size(); ++i)
    cars[i] = {setup.grid.opponents[i].carIndex, setup.grid.opponents[i].slot,
               setup.opponentEngineUpgrades[i], setup.opponentTyreUpgrades[i]};
  return format::formatGrid(cars);
}

}  // namespace

std::string lapRaceFields(const RaceSetup& setup, const format::RaceInputs& inputs) {
  using namespace protocol::submitlap;
  const auto whole = [](std::int64_t n) { return std::to_string(n); };
  // The setup's carClass is dereferenced unchecked and must be set. The seed is cut to its low 32
  // bits, so it is written as 0 to 4294967295, without a minus sign. A butConfig other than 1 or 2
  // is sent as 3.
  return format::formEncode(
      {field(kCarType, whole(setup.carClass->index)), field(kKart, whole(setup.grid.player.carIndex)),
       field(kEngineUpgrade, whole(setup.playerEngineUpgrade)),
       field(kTyreUpgrade, whole(setup.playerTyreUpgrade)), field(kLaps, whole(setup.laps)),
       field(kGrid, gridText(setup)), field(kDifficulty, whole(setup.difficulty)),
       field(kSeed, whole(static_cast<std::int64_t>(setup.seed & 0xFFFF'FFFFu))),
       field(kStartSlot, whole(setup.grid.player.slot)),
       field(kButConfig, whole(setup.butConfig == 1 || setup.butConfig == 2 ? setup.butConfig : 3)),
       field(kEngine, whole(inputs.engineVersion)), field(kInputs, format::encodeRaceInputs(inputs))});
}

}  // namespace dh::race

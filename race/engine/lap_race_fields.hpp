#pragma once
// The race a best lap was set in, as the lap's submission to the world board carries it
// (formats/protocol.hpp, submitlap: every field after the lap): its setup and its controls,
// form-encoded, so the lap can wait with its race in the leaderboards' queue and be sent later.
#include <string>

#include "formats/race_inputs.hpp"
#include "race/engine/race_world.hpp"

namespace dh::race {

std::string lapRaceFields(const RaceSetup& setup, const format::RaceInputs& inputs);

}  // namespace dh::race

#pragma once
// The output of headless runs: nothing is heard, each channel only counts down the sound time
// left on the game clock, faster or slower with its pitch.
#include <memory>

#include "platform/audio/audio_output.hpp"

namespace dh {

std::unique_ptr<AudioOutput> makeSilentOutput();

}  // namespace dh

#pragma once
// The sound device through OpenAL Soft: one source per channel, one buffer per sound.
#include <memory>
#include <string>

#include "platform/audio/audio_output.hpp"

namespace dh {

// nullptr with `problem` set when no device or context can be opened.
std::unique_ptr<AudioOutput> openDeviceOutput(std::string& problem);

}  // namespace dh

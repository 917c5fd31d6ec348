#pragma once
// The game's mix written to a WAV file in step with the game clock instead of played: OpenAL
// Soft's own mixing on a loopback device, so a recording is the same however busy the machine
// was while the game ran.
#include <filesystem>
#include <memory>
#include <string>

#include "platform/audio/audio_output.hpp"

namespace dh {

// One channel at the rate the game's sounds are made at, so that a sound played at its own
// pitch reaches the file sample for sample.
inline constexpr int kRecordingRate = 22050;

// nullptr with `problem` set when the file or the loopback device cannot be opened.
std::unique_ptr<AudioOutput> openRecordingOutput(const std::filesystem::path& file, std::string& problem);

}  // namespace dh

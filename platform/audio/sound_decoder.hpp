#pragma once
// Decodes a sound file (WAV, MP3, anything libsndfile reads) into 16-bit samples.
#include <filesystem>
#include <optional>
#include <string>

#include "platform/audio/audio_output.hpp"

namespace dh {

// nullopt with `problem` set when the file is missing, unreadable or holds no sound.
std::optional<DecodedSound> decodeSound(const std::filesystem::path& file, std::string& problem);

}  // namespace dh

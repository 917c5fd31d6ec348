// The browser's OpenAL has no loopback device: nothing records there.
#include "platform/audio/sound_recording.hpp"

namespace dh {

std::unique_ptr<AudioOutput> openRecordingOutput(const std::filesystem::path&, std::string& problem) {
  problem = "this build records no sound";
  return nullptr;
}

}  // namespace dh

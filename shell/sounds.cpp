#include "shell/sounds.hpp"

namespace dh {

void SharedSounds::load(Audio& audio, const std::filesystem::path& assetDir) {
  for (const auto& row : kSharedSounds)
    handles_[static_cast<size_t>(row.sound)] = audio.load(assetDir / row.file);
}

void SharedSounds::play(Audio& audio, SharedSound s, int channel) const {
  const auto& row = kSharedSounds[static_cast<size_t>(s)];
  audio.play(handle(s),
             {.channel = channel > 0 ? channel : row.channel, .loops = row.loops, .onComplete = {}});
}

}  // namespace dh

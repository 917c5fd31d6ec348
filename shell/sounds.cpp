/*
 * Loads the shared sounds and plays them by their table row. Both load() and play() go through
 * handle(), which tries again for a sound that is not valid yet.
 */
#include "shell/sounds.hpp"

namespace dh {

void SharedSounds::load(Audio& audio, const std::filesystem::path& assetDir) {
  audio_ = &audio;
  assetDir_ = assetDir;
  for (const auto& row : kSharedSounds) handle(row.sound);
}

SoundHandle SharedSounds::handle(SharedSound s) {
  // The enum value is the index, so kSharedSounds must keep the enum's order.
  const auto& row = kSharedSounds[static_cast<size_t>(s)];
  SoundHandle& sound = handles_[static_cast<size_t>(s)];
  if (!sound.valid() && audio_ && std::filesystem::exists(assetDir_ / row.file))
    sound = audio_->load(assetDir_ / row.file);
  return sound;
}

void SharedSounds::play(Audio& audio, SharedSound s, int channel) {
  const auto& row = kSharedSounds[static_cast<size_t>(s)];
  audio.play(handle(s),
             {.channel = channel > 0 ? channel : row.channel, .loops = row.loops, .onComplete = {}});
}

}  // namespace dh

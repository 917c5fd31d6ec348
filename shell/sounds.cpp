/*
 * Keeps one handle per shared sound and retries a missing one when it is played.
 */
#include "shell/sounds.hpp"

namespace dh {

void SharedSounds::load(Audio& audio, const std::filesystem::path& assetDir) {
  assetDir_ = assetDir;
  for (const auto& row : kSharedSounds)
    handles_[static_cast<size_t>(row.sound)] = audio.load(assetDir / row.file);
}

void SharedSounds::play(Audio& audio, SharedSound s, int channel) {
  // Indexes by enum value, so the table's rows must stay in enum order.
  const auto& row = kSharedSounds[static_cast<size_t>(s)];
  // A reference, so that a late load is kept for later plays.
  SoundHandle& sound = handles_[static_cast<size_t>(s)];
  if (!sound.valid() && !assetDir_.empty() && std::filesystem::exists(assetDir_ / row.file))
    sound = audio.load(assetDir_ / row.file);
  audio.play(sound, {.channel = channel > 0 ? channel : row.channel, .loops = row.loops, .onComplete = {}});
}

}  // namespace dh

#include "shell/sounds.hpp"

namespace dh {

void SharedSounds::load(Audio& audio, const std::filesystem::path& assetDir) {
  audio_ = &audio;
  assetDir_ = assetDir;
  loadArrived();
}

void SharedSounds::loadArrived() {
  for (const auto& row : kSharedSounds) loadIfThere(row);
}

bool SharedSounds::loadIfThere(const SharedSoundRow& row) {
  SoundHandle& sound = handles_[static_cast<size_t>(row.sound)];
  if (!sound.valid() && audio_ && std::filesystem::exists(assetDir_ / row.file))
    sound = audio_->load(assetDir_ / row.file);
  return sound.valid();
}

SoundHandle SharedSounds::handle(SharedSound s) {
  SoundHandle& sound = handles_[static_cast<size_t>(s)];
  // The others came with it: all are decoded now, not one by one in the middle of a race.
  if (!sound.valid() && loadIfThere(kSharedSounds[static_cast<size_t>(s)])) loadArrived();
  return sound;
}

void SharedSounds::play(Audio& audio, SharedSound s, int channel) {
  const auto& row = kSharedSounds[static_cast<size_t>(s)];
  audio.play(handle(s),
             {.channel = channel > 0 ? channel : row.channel, .loops = row.loops, .onComplete = {}});
}

}  // namespace dh

#pragma once
// The seven shared sounds, loaded once at start-up, each with the channel scenes play it on.
#include <array>
#include <string_view>

#include "platform/audio/audio.hpp"

namespace dh {

enum class SharedSound { MenuMusic, EngineSound, SkidSound, GoSound, CrashSound, MoneySound, BeepSound };

struct SharedSoundRow {
  SharedSound sound;
  std::string_view file;
  int channel;  // the usual channel; a few screens use another (the tyre upgrade's coin, the final's beep)
  int loops;    // -1 for ever
};

inline constexpr std::array<SharedSoundRow, 7> kSharedSounds{{
    {SharedSound::MenuMusic, "audio/music.wav", 2, -1},
    {SharedSound::EngineSound, "audio/engine.wav", 1, -1},
    {SharedSound::SkidSound, "audio/skid.mp3", 10, 0},
    {SharedSound::GoSound, "audio/go.mp3", 9, 0},
    {SharedSound::CrashSound, "audio/hit.mp3", 8, 0},
    {SharedSound::MoneySound, "audio/caching.mp3", 3, 0},
    {SharedSound::BeepSound, "audio/beep.mp3", 4, -1},
}};

class SharedSounds {
 public:
  void load(Audio& audio, const std::filesystem::path& assetDir);
  SoundHandle handle(SharedSound s) const { return handles_[static_cast<size_t>(s)]; }
  // Plays on the sound's own channel, or on `channel` when given. A sound whose file was not
  // there at start-up (the browser fetches the music late) is loaded once its file is.
  void play(Audio& audio, SharedSound s, int channel = 0);

 private:
  std::array<SoundHandle, kSharedSounds.size()> handles_{};
  std::filesystem::path assetDir_;
};

}  // namespace dh

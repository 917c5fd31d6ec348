#pragma once
// The seven shared sounds, loaded at start-up, each with the channel scenes play it on. The
// browser brings them just after its start (and the music later still): a sound whose file
// was not there yet is loaded the first time it is wanted once the file is.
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
  // Invalid while its file is not there yet.
  SoundHandle handle(SharedSound s);
  // Plays on the sound's own channel, or on `channel` when given.
  void play(Audio& audio, SharedSound s, int channel = 0);

 private:
  std::array<SoundHandle, kSharedSounds.size()> handles_{};
  Audio* audio_ = nullptr;  // the platform's, which outlives the scenes that play
  std::filesystem::path assetDir_;
};

}  // namespace dh

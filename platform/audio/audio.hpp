#pragma once
// Sounds on 32 numbered channels, the way the game thinks of them: a channel plays one sound
// at a time, once, a number of times or forever, at a settable pitch, and says when it is done.
// Three outputs share this one class: OpenAL Soft on the sound device, OpenAL Soft mixing into
// a file by the game clock, or a silent output for headless runs that plays on the game clock
// alone (the same bookkeeping).
#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace dh {

class AudioOutput;  // where the sound goes (audio_output.hpp)

struct SoundHandle {
  int id = 0;
  bool valid() const { return id > 0; }
};

struct PlayOptions {
  int channel = 1;
  int loops = 0;  // 0 once, -1 (or any negative) forever, n: n extra repeats
  // completed=false when stopped or replaced. The initialiser keeps {.channel = 2, .loops = -1}
  // free of missing-initialiser warnings.
  std::function<void(bool completed)> onComplete = nullptr;
};

struct ChannelState {
  bool playing = false;
  std::string file;      // the path given to load(), while playing
  bool looping = false;  // playing forever (loops -1)
  float pitch = 1.0f;
  int loops = 0;  // the loops of the play, while playing
};

class Audio {
 public:
  // OpenAL Soft on the default device; a play completes when the device has played it out
  // (seen at the next update()). If no device opens, one log line and it behaves as
  // createSilent().
  static std::unique_ptr<Audio> createDevice();
  // No device (headless): the same channel bookkeeping, completions on the game clock by the
  // sound's duration (frames / rate, divided by the pitch while it plays).
  static std::unique_ptr<Audio> createSilent();
  // OpenAL Soft mixing the channels into a WAV file, by the game clock given to update(): what
  // a device would play, whatever the machine's speed. If the file cannot be written, one log
  // line and it behaves as createSilent().
  static std::unique_ptr<Audio> createRecording(const std::filesystem::path& file);
  virtual ~Audio();
  Audio(const Audio&) = delete;
  Audio& operator=(const Audio&) = delete;

  // WAV and MP3 (and whatever else libsndfile reads), decoded once here. Missing or unreadable:
  // one log line naming the file and an invalid handle.
  SoundHandle load(const std::filesystem::path& file);
  double durationMs(SoundHandle sound) const;  // one pass at pitch 1; 0 for an invalid handle

  // Replaces what plays on that channel (whose onComplete then gets false). Pitch starts at 1.
  // An invalid handle or a channel outside 1..channelCount: nothing happens.
  void play(SoundHandle sound, PlayOptions options);
  void stop(int channel);  // onComplete(false) of what played there
  void stopAll();
  void setPitch(int channel, float pitch);  // real pitch (AL_PITCH) of what plays; positive, else ignored
  float pitch(int channel) const;
  ChannelState channel(int n) const;
  static constexpr int channelCount = 32;  // channels 1..32

  // Once per frame on the game thread with the game clock (ms), after the frame's logic: what
  // was called since the previous update() happened at the time given here, so a sound played
  // during the frame starts at that frame's time. Detects sounds that ended and fires the
  // completions due, in the order they happened. Completions are only ever called
  // from here: a stop() or a replacing play() delivers its onComplete(false) at the next update.
  // A completion that plays or stops sounds has its own completions delivered one update later.
  void update(double nowMs);

  bool hasDevice() const;  // true when sound goes to a real output device

 private:
  explicit Audio(std::unique_ptr<AudioOutput> output);

  struct Sound {
    std::string file;
    double durationMs = 0;
  };
  struct Channel {
    bool playing = false;
    int sound = 0;
    int loops = 0;
    float pitch = 1.0f;
    std::function<void(bool)> onComplete;
  };

  static bool isChannel(int n) { return n >= 1 && n <= channelCount; }
  void endPlay(int channel, bool completed);

  std::unique_ptr<AudioOutput> output_;
  std::vector<Sound> sounds_;                       // sound id k is sounds_[k - 1]
  std::array<Channel, channelCount + 1> channels_;  // index 0 unused
  std::vector<std::pair<std::function<void(bool)>, bool>> dueCompletions_;
  std::optional<double> lastUpdateMs_;
};

}  // namespace dh

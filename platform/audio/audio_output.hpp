#pragma once
// Where Audio's channels sound: the OpenAL device or the silent game-clock output. Internal to
// the audio service. Channels are numbered 1..Audio::channelCount, sounds by their handle id.
#include <cstdint>
#include <string>
#include <vector>

namespace dh {

struct DecodedSound {
  std::vector<std::int16_t> samples;  // interleaved
  int channels = 1;                   // 1 or 2
  int sampleRate = 44100;
  std::int64_t frames = 0;
  double durationMs() const {
    return sampleRate > 0 ? 1000.0 * static_cast<double>(frames) / sampleRate : 0.0;
  }
};

class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  virtual bool isDevice() const = 0;
  // Takes a decoded sound under its id; false (with `problem` set) when the output cannot.
  virtual bool addSound(int soundId, const DecodedSound& sound, std::string& problem) = 0;
  // Starts `soundId` on `channel` from its beginning, replacing whatever played there.
  // loops: 0 once, n extra repeats, negative forever.
  virtual void start(int channel, int soundId, double durationMs, int loops, float pitch) = 0;
  virtual void stop(int channel) = 0;
  virtual void setPitch(int channel, float pitch) = 0;
  virtual void advance(double elapsedMs) = 0;  // the game clock moved on by elapsedMs
  // The end of an update: what was started or changed since advance() (from completions)
  // took effect at the time of that advance.
  virtual void settle() = 0;
  virtual bool finished(int channel) = 0;  // what was started there has run out by itself
};

}  // namespace dh

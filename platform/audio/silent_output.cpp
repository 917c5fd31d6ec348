#include "platform/audio/silent_output.hpp"

#include <array>

#include "platform/audio/audio.hpp"

namespace dh {
namespace {

// Clock steps of 1000/30 ms do not add up exactly; a sound this close to its end has ended.
constexpr double kEndToleranceMs = 1e-6;

class SilentOutput final : public AudioOutput {
 public:
  bool isDevice() const override { return false; }
  bool addSound(int, const DecodedSound&, std::string&) override { return true; }

  void start(int channel, int, double durationMs, int loops, float pitch) override {
    Playing& p = channels_[channel];
    p.active = true;
    p.forever = loops < 0;
    p.remainingMs = durationMs * (loops < 0 ? 1 : loops + 1);
    p.pitch = p.nextPitch = pitch;
    p.startsAtNextAdvance = true;
  }
  void stop(int channel) override { channels_[channel].active = false; }
  void setPitch(int channel, float pitch) override { channels_[channel].nextPitch = pitch; }
  // Calls made between two advances happen at the end of the span that the second advance
  // covers (the game calls update() after a frame's logic): a sound started in it has not
  // played any of that span yet, and a new pitch applies from the end of it on.
  void advance(double elapsedMs) override {
    for (Playing& p : channels_) {
      if (!p.active) continue;
      if (!p.forever && !p.startsAtNextAdvance) p.remainingMs -= elapsedMs * p.pitch;
      p.startsAtNextAdvance = false;
      p.pitch = p.nextPitch;
    }
  }
  void settle() override {
    for (Playing& p : channels_) {
      p.startsAtNextAdvance = false;
      p.pitch = p.nextPitch;
    }
  }
  bool finished(int channel) override {
    const Playing& p = channels_[channel];
    return p.active && !p.forever && p.remainingMs <= kEndToleranceMs;
  }

 private:
  struct Playing {
    bool active = false;
    bool forever = false;
    double remainingMs = 0;  // sound time still to play, at pitch 1
    float pitch = 1.0f;      // over the span the next advance covers
    float nextPitch = 1.0f;  // from then on
    bool startsAtNextAdvance = false;
  };
  std::array<Playing, Audio::channelCount + 1> channels_{};
};

}  // namespace

std::unique_ptr<AudioOutput> makeSilentOutput() {
  return std::make_unique<SilentOutput>();
}

}  // namespace dh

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
    p.pitch = pitch;
  }
  void stop(int channel) override { channels_[channel].active = false; }
  void setPitch(int channel, float pitch) override { channels_[channel].pitch = pitch; }
  void advance(double elapsedMs) override {
    for (Playing& p : channels_) {
      if (p.active && !p.forever) p.remainingMs -= elapsedMs * p.pitch;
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
    float pitch = 1.0f;
  };
  std::array<Playing, Audio::channelCount + 1> channels_{};
};

}  // namespace

std::unique_ptr<AudioOutput> makeSilentOutput() {
  return std::make_unique<SilentOutput>();
}

}  // namespace dh

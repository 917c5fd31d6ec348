/*
 * Plays the channels through OpenAL, either on a device with its own clock or on one mixed by a
 * callback. With a callback, starts, stops and pitch changes are held until advance has mixed the
 * time before them, then run in the order they were asked for; between advance and settle they run
 * at once, and settle begins holding again. Without a callback nothing is held. The output owns
 * the device and its context and releases both.
 */
#include "platform/audio/openal_output.hpp"

#include <AL/al.h>

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "log/log.hpp"
#include "platform/audio/audio.hpp"

namespace dh {
namespace {

// A sound repeated n extra times is queued n + 1 times on its source; beyond this many
// passes it is cut short (no sound of the game repeats anywhere near as often).
constexpr int kMaxQueuedPasses = 1000;

class OpenAlOutput final : public AudioOutput {
 public:
  OpenAlOutput(ALCdevice* device, ALCcontext* context, MixByGameClock mix)
      : device_(device), context_(context), mix_(std::move(mix)) {
    makeCurrent();
    // Clears any earlier error, so the check below speaks only for the sources.
    alGetError();
    alGenSources(static_cast<ALsizei>(sources_.size()), sources_.data());
    ready_ = alGetError() == AL_NO_ERROR;
  }

  // Sources let go of their buffers first, because OpenAL refuses to delete a buffer still
  // attached to one. The context stops being current before it is destroyed, and the device closes
  // last.
  ~OpenAlOutput() override {
    makeCurrent();
    for (ALuint source : sources_) {
      alSourceStop(source);
      alSourcei(source, AL_BUFFER, 0);
    }
    if (ready_) alDeleteSources(static_cast<ALsizei>(sources_.size()), sources_.data());
    for (auto& [id, buffer] : buffers_) alDeleteBuffers(1, &buffer);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
  }

  bool ready() const { return ready_; }
  bool isDevice() const override { return true; }

  bool addSound(int soundId, const DecodedSound& sound, std::string& problem) override {
    makeCurrent();
    alGetError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    ALenum format = sound.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    // The size is in bytes over both channels: one second of stereo at 44100 Hz is 88200 samples,
    // so 176400 bytes.
    alBufferData(buffer, format, sound.samples.data(),
                 static_cast<ALsizei>(sound.samples.size() * sizeof(std::int16_t)), sound.sampleRate);
    if (ALenum error = alGetError(); error != AL_NO_ERROR) {
      alDeleteBuffers(1, &buffer);
      problem = std::string("the sound device refused it: ") + alGetString(error);
      return false;
    }
    buffers_[soundId] = buffer;
    return true;
  }

  void start(int channel, int soundId, double, int loops, float pitch) override {
    whenDue([=, this] { startNow(channel, soundId, loops, pitch); });
  }

  void stop(int channel) override {
    whenDue([=, this] { stopNow(channel); });
  }

  void setPitch(int channel, float pitch) override {
    whenDue([=, this] {
      makeCurrent();
      alSourcef(sources_[channel - 1], AL_PITCH, pitch);
    });
  }

  // A device keeps its own time; a loopback one mixes the game clock's time as it passes, and
  // then takes what the frame asked for, which happened at the end of that time.
  void advance(double elapsedMs) override {
    if (!mix_) return;
    makeCurrent();
    mix_(device_, elapsedMs);
    // Holding ends before the held changes run, and they run before Audio asks finished(): a sound
    // just played must have started by then, or a source still stopped from an earlier play would
    // count as run out.
    holding_ = false;
    for (auto& change : held_) change();
    held_.clear();
  }
  // Until the next advance, what is asked for waits for the time it happened at to be mixed.
  void settle() override { holding_ = static_cast<bool>(mix_); }

  bool finished(int channel) override {
    makeCurrent();
    ALint state = AL_STOPPED;
    alGetSourcei(sources_[channel - 1], AL_SOURCE_STATE, &state);
    return state == AL_STOPPED;
  }

 private:
  void whenDue(std::function<void()> change) {
    if (holding_)
      held_.push_back(std::move(change));
    else
      change();
  }

  void startNow(int channel, int soundId, int loops, float pitch) {
    makeCurrent();
    ALuint source = sources_[channel - 1];
    // A source must be stopped and emptied before its buffers are replaced; this also drops the
    // passes queued by an earlier play.
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, 0);
    ALuint buffer = buffers_.at(soundId);
    if (loops < 0) {
      alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
      alSourcei(source, AL_LOOPING, AL_TRUE);
    } else {
      // An earlier endless play may have left looping on, and a looping queue would never reach
      // the stopped state that finished() looks for.
      alSourcei(source, AL_LOOPING, AL_FALSE);
      // Two extra repeats queue the buffer 3 times; 1500 would need 1501 passes and is cut to
      // 1000, with a warning.
      int passes = std::min(loops + 1, kMaxQueuedPasses);
      if (passes < loops + 1) log::warn("audio", "a sound asked for ", loops + 1, " passes plays ", passes);
      for (int pass = 0; pass < passes; ++pass) alSourceQueueBuffers(source, 1, &buffer);
    }
    alSourcef(source, AL_PITCH, pitch);
    alSourcePlay(source);
  }

  void stopNow(int channel) {
    makeCurrent();
    ALuint source = sources_[channel - 1];
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, 0);
  }

  // The current context is process-wide; keep ours current whenever we act.
  void makeCurrent() {
    if (alcGetCurrentContext() != context_) alcMakeContextCurrent(context_);
  }

  ALCdevice* device_;
  ALCcontext* context_;
  MixByGameClock mix_;
  // Initialised from mix_, which must therefore stay declared above it. A mixed output starts out
  // holding, so sounds asked for before the first advance wait for it too.
  bool holding_ = static_cast<bool>(mix_);
  std::vector<std::function<void()>> held_;
  std::array<ALuint, Audio::channelCount> sources_{};
  std::map<int, ALuint> buffers_;
  bool ready_ = false;
};

}  // namespace

std::unique_ptr<AudioOutput> openDeviceOutput(std::string& problem) {
  ALCdevice* device = alcOpenDevice(nullptr);
  if (!device) {
    problem = "no sound device could be opened";
    return nullptr;
  }
  return openOutputOn(device, nullptr, nullptr, problem);
}

std::unique_ptr<AudioOutput> openOutputOn(ALCdevice* device, const ALCint* attributes, MixByGameClock mix,
                                          std::string& problem) {
  ALCcontext* context = alcCreateContext(device, attributes);
  if (!context || alcMakeContextCurrent(context) != ALC_TRUE) {
    if (context) alcDestroyContext(context);
    alcCloseDevice(device);
    problem = "the sound device gave no context";
    return nullptr;
  }
  auto output = std::make_unique<OpenAlOutput>(device, context, std::move(mix));
  // The output already owns the device and context here, so returning closes both through its
  // destructor.
  if (!output->ready()) {
    problem = "the sound device has fewer than " + std::to_string(Audio::channelCount) + " sources";
    return nullptr;
  }
  return output;
}

}  // namespace dh

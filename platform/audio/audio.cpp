/*
 * Keeps the record of what plays on each numbered channel and leaves the sounding itself to an
 * output chosen at creation. Loading decodes a file and hands it to the output; playing and
 * stopping change the channel record and the output together. Callbacks do not run on the spot:
 * endPlay queues them, and update, the per-frame step, advances the output, collects the plays
 * that ran out and then calls what is queued.
 */
#include "platform/audio/audio.hpp"

#include <cmath>
#include <utility>

#include "log/log.hpp"
#include "platform/audio/audio_output.hpp"
#include "platform/audio/openal_output.hpp"
#include "platform/audio/silent_output.hpp"
#include "platform/audio/sound_decoder.hpp"
#include "platform/audio/sound_recording.hpp"

namespace dh {
namespace {
constexpr std::string_view kArea = "audio";
}

std::unique_ptr<Audio> Audio::createDevice() {
  std::string problem;
  std::unique_ptr<AudioOutput> output = openDeviceOutput(problem);
  if (!output) {
    log::warn(kArea, problem, "; sounds are silent");
    return createSilent();
  }
  return std::unique_ptr<Audio>(new Audio(std::move(output)));
}

std::unique_ptr<Audio> Audio::createRecording(const std::filesystem::path& file) {
  std::string problem;
  std::unique_ptr<AudioOutput> output = openRecordingOutput(file, problem);
  if (!output) {
    log::warn(kArea, problem, "; sounds are silent");
    return createSilent();
  }
  return std::unique_ptr<Audio>(new Audio(std::move(output)));
}

std::unique_ptr<Audio> Audio::createSilent() {
  return std::unique_ptr<Audio>(new Audio(makeSilentOutput()));
}

Audio::Audio(std::unique_ptr<AudioOutput> output) : output_(std::move(output)) {}

Audio::~Audio() = default;

bool Audio::hasDevice() const {
  return output_->isDevice();
}

SoundHandle Audio::load(const std::filesystem::path& file) {
  std::string problem;
  std::optional<DecodedSound> decoded = decodeSound(file, problem);
  // The entry is added only after the output took the sound, so a failed load leaves no gap: after
  // three good loads and a bad one, the next try gets id 4 again, kept at index 3.
  int id = static_cast<int>(sounds_.size()) + 1;
  if (!decoded || !output_->addSound(id, *decoded, problem)) {
    log::error(kArea, "cannot load sound ", file.string(), ": ", problem);
    return {};
  }
  sounds_.push_back({file.string(), decoded->durationMs()});
  return {id};
}

double Audio::durationMs(SoundHandle sound) const {
  if (!sound.valid() || sound.id > static_cast<int>(sounds_.size())) return 0;
  return sounds_[sound.id - 1].durationMs;
}

// An idle channel is left alone, so one play queues its callback at most once. Stopping the output
// is up to the caller; a sound that ran out by itself needs no stop.
void Audio::endPlay(int channel, bool completed) {
  Channel& c = channels_[channel];
  if (!c.playing) return;
  c.playing = false;
  if (c.onComplete) dueCompletions_.emplace_back(std::move(c.onComplete), completed);
  // A moved-from std::function has no guaranteed state, so it is emptied explicitly.
  c.onComplete = nullptr;
}

void Audio::play(SoundHandle sound, PlayOptions options) {
  if (!sound.valid() || sound.id > static_cast<int>(sounds_.size())) return;
  if (!isChannel(options.channel)) {
    log::warn(kArea, "no channel ", options.channel, " (channels are 1 to ", channelCount,
              "); sound not played");
    return;
  }
  const int n = options.channel;
  // The old play is ended before the record is overwritten, since its callback is still stored
  // there.
  if (channels_[n].playing) {
    output_->stop(n);
    endPlay(n, false);
  }
  Channel& c = channels_[n];
  c.playing = true;
  c.sound = sound.id;
  c.loops = options.loops < 0 ? -1 : options.loops;
  c.pitch = 1.0f;
  c.onComplete = std::move(options.onComplete);
  output_->start(n, sound.id, sounds_[sound.id - 1].durationMs, c.loops, c.pitch);
}

void Audio::stop(int channel) {
  if (!isChannel(channel) || !channels_[channel].playing) return;
  output_->stop(channel);
  endPlay(channel, false);
}

void Audio::stopAll() {
  for (int n = 1; n <= channelCount; ++n) stop(n);
}

void Audio::setPitch(int channel, float pitch) {
  if (!isChannel(channel)) return;
  if (!std::isfinite(pitch) || pitch <= 0.0f) {
    log::warn(kArea, "pitch ", pitch, " on channel ", channel, " ignored: a pitch is a positive number");
    return;
  }
  // Stored for an idle channel too, where pitch() reports it, but the next play() sets it back to
  // 1.
  channels_[channel].pitch = pitch;
  if (channels_[channel].playing) output_->setPitch(channel, pitch);
}

float Audio::pitch(int channel) const {
  return isChannel(channel) ? channels_[channel].pitch : 1.0f;
}

ChannelState Audio::channel(int n) const {
  ChannelState state;
  if (!isChannel(n)) return state;
  const Channel& c = channels_[n];
  state.pitch = c.pitch;
  if (c.playing) {
    state.playing = true;
    state.file = sounds_[c.sound - 1].file;
    state.looping = c.loops < 0;
    state.loops = c.loops;
  }
  return state;
}

void Audio::update(double nowMs) {
  // The first update has no earlier time to measure from, so it counts as zero elapsed.
  double elapsed = lastUpdateMs_ ? nowMs - *lastUpdateMs_ : 0.0;
  if (elapsed < 0 || !std::isfinite(elapsed)) elapsed = 0;  // a clock never runs backwards here
  lastUpdateMs_ = nowMs;
  output_->advance(elapsed);
  for (int n = 1; n <= channelCount; ++n) {
    if (channels_[n].playing && output_->finished(n)) endPlay(n, true);
  }
  // Completions may play or stop sounds; theirs wait for the next update.
  std::vector<std::pair<std::function<void(bool)>, bool>> due;
  // Swapped out because a callback may call play() or stop(), which can append to dueCompletions_
  // and would invalidate a loop over it.
  due.swap(dueCompletions_);
  for (auto& [callback, completed] : due) callback(completed);
  output_->settle();  // a sound started by a completion starts now, not at the next update
}

}  // namespace dh

/*
 * Opens an OpenAL loopback device and a WAV file and joins them, so that each advance of the game
 * clock renders the samples for that stretch and appends them to the file. openOutputOn takes over
 * the device, while the recorder lives in the mixing callback and closes the file when that
 * callback is destroyed.
 */
#include "platform/audio/sound_recording.hpp"

#include <AL/alc.h>
#include <AL/alext.h>
#include <sndfile.h>

#include <cmath>
#include <vector>

#include "platform/audio/openal_output.hpp"

namespace dh {
namespace {

// The mix of each stretch of game time, appended to the file; the file is complete once the
// output closes.
class Recorder {
 public:
  explicit Recorder(SNDFILE* file) : file_(file) {}
  ~Recorder() { sf_close(file_); }
  Recorder(const Recorder&) = delete;
  Recorder& operator=(const Recorder&) = delete;

  void mix(ALCdevice* device, LPALCRENDERSAMPLESSOFT render, double elapsedMs) {
    // The fraction of a sample left over waits for the next stretch, so no time is lost.
    owed_ += elapsedMs * kRecordingRate / 1000.0;
    // At 60 frames a second a frame owes 367.5 samples: the first writes 367 and keeps 0.5, the
    // second reaches 368 and keeps nothing.
    const double whole = std::floor(owed_);
    owed_ -= whole;
    samples_.resize(static_cast<std::size_t>(whole));
    if (samples_.empty()) return;
    // With one channel a frame is a single sample, so the same count serves the renderer, which
    // takes frames, and the file writer, which takes items.
    render(device, samples_.data(), static_cast<ALCsizei>(samples_.size()));
    sf_write_short(file_, samples_.data(), static_cast<sf_count_t>(samples_.size()));
  }

 private:
  SNDFILE* file_;
  double owed_ = 0;
  std::vector<short> samples_;
};

template <typename Function>
Function extension(ALCdevice* device, const char* name) {
  return reinterpret_cast<Function>(alcGetProcAddress(device, name));
}

}  // namespace

std::unique_ptr<AudioOutput> openRecordingOutput(const std::filesystem::path& file, std::string& problem) {
  if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
    problem = "OpenAL has no loopback device to record with";
    return nullptr;
  }
  auto openLoopback = extension<LPALCLOOPBACKOPENDEVICESOFT>(nullptr, "alcLoopbackOpenDeviceSOFT");
  ALCdevice* device = openLoopback(nullptr);
  auto render = extension<LPALCRENDERSAMPLESSOFT>(device, "alcRenderSamplesSOFT");
  if (!device || !render) {
    if (device) alcCloseDevice(device);
    problem = "the loopback device did not open";
    return nullptr;
  }
  SF_INFO info{.frames = 0,
               .samplerate = kRecordingRate,
               .channels = 1,
               .format = SF_FORMAT_WAV | SF_FORMAT_PCM_16,
               .sections = 0,
               .seekable = 0};
  SNDFILE* out = sf_open(file.c_str(), SFM_WRITE, &info);
  if (!out) {
    // The device has no owner yet, so it must be closed here.
    alcCloseDevice(device);
    problem = "cannot write " + file.string() + ": " + sf_strerror(nullptr);
    return nullptr;
  }
  // Shared because std::function needs a copyable callable and a Recorder cannot be copied.
  auto recorder = std::make_shared<Recorder>(out);
  // Pairs ended by a zero. They must agree with the file format above and with the short buffer
  // that mix() fills.
  const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                               ALC_MONO_SOFT,
                               ALC_FORMAT_TYPE_SOFT,
                               ALC_SHORT_SOFT,
                               ALC_FREQUENCY,
                               kRecordingRate,
                               0};
  return openOutputOn(
      device, attributes, [recorder, render](ALCdevice* d, double ms) { recorder->mix(d, render, ms); },
      problem);
}

}  // namespace dh

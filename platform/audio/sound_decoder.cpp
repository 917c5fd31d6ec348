/*
 * Turns a sound file into interleaved 16-bit samples held in memory. decodeSound() checks the
 * path, opens the file with libsndfile, reads it in chunks of floats and converts each value with
 * toSample(). Stereo stays stereo, and other channel counts end up as mono. Failures return
 * nullopt with the reason in the caller's problem string.
 */
#include "platform/audio/sound_decoder.hpp"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace dh {
namespace {

// Longer sounds than this are no game sound effect or loop; refuse rather than eat memory.
constexpr std::int64_t kMaxFrames = std::int64_t{48000} * 60 * 10;

std::int16_t toSample(float value) {
  if (!(value == value)) return 0;  // NaN
  // Clamping first keeps loud input from wrapping around: 1.5 becomes 32767, -1.0 becomes -32767
  // and 0.5 becomes 16384.
  float scaled = std::clamp(value, -1.0f, 1.0f) * 32767.0f;
  return static_cast<std::int16_t>(std::lround(scaled));
}

}  // namespace

std::optional<DecodedSound> decodeSound(const std::filesystem::path& file, std::string& problem) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) {
    problem = std::filesystem::exists(file, ec) ? "not a file" : "no such file";
    return std::nullopt;
  }
  SF_INFO info{};
  SNDFILE* handle = sf_open(file.c_str(), SFM_READ, &info);
  if (!handle) {
    // No handle exists after a failed open, so libsndfile is asked for its global error instead.
    problem = sf_strerror(nullptr);
    return std::nullopt;
  }
  if (info.channels < 1 || info.samplerate < 1) {
    sf_close(handle);
    problem = "no channels or no sample rate";
    return std::nullopt;
  }
  // Read until the end rather than trusting the frame count: for MP3 it can be an estimate.
  const int inChannels = info.channels;
  const int outChannels = inChannels == 2 ? 2 : 1;  // more than two are mixed down to mono
  DecodedSound sound;
  sound.channels = outChannels;
  sound.sampleRate = info.samplerate;
  std::vector<float> chunk(4096 * static_cast<size_t>(inChannels));
  for (;;) {
    sf_count_t got = sf_readf_float(handle, chunk.data(), 4096);
    if (got <= 0) break;
    for (sf_count_t frame = 0; frame < got; ++frame) {
      const float* in = &chunk[static_cast<size_t>(frame) * inChannels];
      if (inChannels == 2) {
        sound.samples.push_back(toSample(in[0]));
        sound.samples.push_back(toSample(in[1]));
      } else {
        // The mean of the channels, so mixing cannot exceed the input's range; a mono file is
        // simply divided by 1.
        float sum = 0;
        for (int c = 0; c < inChannels; ++c) sum += in[c];
        sound.samples.push_back(toSample(sum / static_cast<float>(inChannels)));
      }
    }
    sound.frames += got;
    // Checked after each chunk, so an overlong file is dropped at most 4096 frames past the limit.
    if (sound.frames > kMaxFrames) {
      sf_close(handle);
      problem = "longer than ten minutes";
      return std::nullopt;
    }
  }
  int error = sf_error(handle);
  // The message is copied while the handle is still open. A read error discards even the part
  // already decoded.
  std::string readProblem = error != SF_ERR_NO_ERROR ? sf_strerror(handle) : "";
  sf_close(handle);
  if (!readProblem.empty()) {
    problem = readProblem;
    return std::nullopt;
  }
  if (sound.frames == 0) {
    problem = "holds no sound";
    return std::nullopt;
  }
  return sound;
}

}  // namespace dh

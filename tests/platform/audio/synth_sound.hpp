#pragma once
// Test sounds written on the spot with libsndfile: sine tones as WAV or MP3.
#include <sndfile.h>

#include <cmath>
#include <filesystem>
#include <vector>

namespace dh::test {

enum class SoundFormat { Wav, Mp3 };

// A sine tone of `frames` frames; false when libsndfile cannot write it.
inline bool writeTone(const std::filesystem::path& path, SoundFormat format, long frames, int rate = 44100,
                      int channels = 1, double frequency = 440.0) {
  SF_INFO info{};
  info.samplerate = rate;
  info.channels = channels;
  info.format = format == SoundFormat::Wav ? (SF_FORMAT_WAV | SF_FORMAT_PCM_16)
                                           : (SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III);
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  if (!file) return false;
  std::vector<float> samples(static_cast<size_t>(frames) * channels);
  for (long i = 0; i < frames; ++i) {
    float value = static_cast<float>(0.5 * std::sin(2 * M_PI * frequency * i / rate));
    for (int c = 0; c < channels; ++c) samples[static_cast<size_t>(i) * channels + c] = value;
  }
  bool ok = sf_writef_float(file, samples.data(), frames) == frames;
  return sf_close(file) == 0 && ok;
}

}  // namespace dh::test

/*
 * Renders a sound through the generator for its kind, then encodes it as a mono file with
 * libsndfile. The whole sound is in memory before the output is opened, and the spec's format
 * decides between 16-bit PCM WAV and MP3. The encoder settings go in after opening and before the
 * first frame.
 */
#include <sndfile.h>

#include <cstdio>

#include "sounds/sounds.hpp"

namespace dh::assets {

std::vector<float> synthesise(SoundKind kind) {
  switch (kind) {
    case SoundKind::Music:
      return musicLoop();
    case SoundKind::Engine:
      return engineLoop();
    case SoundKind::Skid:
      return skid();
    case SoundKind::Go:
      return goSignal();
    case SoundKind::Crash:
      return crash();
    case SoundKind::Coin:
      return coinChime();
    case SoundKind::Beep:
      return countBeep();
  }
  return {};
}

bool writeSound(const std::filesystem::path& root, const SoundSpec& spec) {
  const std::vector<float> samples = synthesise(spec.kind);
  const std::filesystem::path out = root / spec.path;

  SF_INFO info{};
  info.samplerate = kSampleRate;
  info.channels = 1;
  info.format = spec.format == SoundFormat::Wav ? (SF_FORMAT_WAV | SF_FORMAT_PCM_16)
                                                : (SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III);
  SNDFILE* file = sf_open(out.c_str(), SFM_WRITE, &info);
  if (file == nullptr) {
    // With no handle to ask, a null argument fetches the library's error from the failed open.
    std::fprintf(stderr, "durnholt-assets: cannot write %s: %s\n", out.c_str(), sf_strerror(nullptr));
    return false;
  }
  if (spec.format == SoundFormat::Mp3) {
    // A constant bit rate keeps the files small and the same on every run.
    int mode = SF_BITRATE_MODE_CONSTANT;
    sf_command(file, SFC_SET_BITRATE_MODE, &mode, sizeof(mode));
    double level = 0.5;
    sf_command(file, SFC_SET_COMPRESSION_LEVEL, &level, sizeof(level));
  }
  int clip = SF_TRUE;
  // Samples beyond full scale are clamped in the conversion from float instead of wrapping round.
  sf_command(file, SFC_SET_CLIPPING, &clip, sizeof(clip));
  const sf_count_t frames = static_cast<sf_count_t>(samples.size());
  const sf_count_t written = sf_writef_float(file, samples.data(), frames);
  // Closing comes before the checks, so a short write still releases the handle.
  const int closeError = sf_close(file);
  if (written != frames || closeError != 0) {
    std::fprintf(stderr, "durnholt-assets: writing %s failed\n", out.c_str());
    return false;
  }
  return true;
}

}  // namespace dh::assets

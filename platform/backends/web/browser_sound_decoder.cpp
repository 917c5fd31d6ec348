// Sound decoding of the browser build, which has no libsndfile: WAV through SDL's own reader,
// MP3 through dr_mp3, the single-file decoder SDL2_mixer's source carries. The same contract
// as the desktop decoder (platform/audio/sound_decoder.hpp): 16-bit samples, mono or stereo.
#define DR_MP3_IMPLEMENTATION
#include <SDL2/SDL.h>
#include <dr_mp3.h>

#include <fstream>

#include "platform/audio/sound_decoder.hpp"

namespace dh {
namespace {

constexpr std::int64_t kMaxFrames = std::int64_t{48000} * 60 * 10;

bool startsWithRiff(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  char magic[4] = {};
  in.read(magic, 4);
  return in && magic[0] == 'R' && magic[1] == 'I' && magic[2] == 'F' && magic[3] == 'F';
}

// Interleaved 16-bit frames into the sound; more than two channels are mixed down to one, as
// on the desktop.
void takeFrames(DecodedSound& sound, const std::int16_t* pcm, int channels, std::int64_t frames) {
  const auto count = static_cast<size_t>(frames);
  sound.frames = frames;
  if (channels <= 2) {
    sound.channels = channels;
    sound.samples.assign(pcm, pcm + count * static_cast<size_t>(channels));
    return;
  }
  sound.channels = 1;
  sound.samples.resize(count);
  for (size_t f = 0; f < count; ++f) {
    int sum = 0;
    for (int c = 0; c < channels; ++c) sum += pcm[f * static_cast<size_t>(channels) + static_cast<size_t>(c)];
    sound.samples[f] = static_cast<std::int16_t>(sum / channels);
  }
}

// A WAV in any of SDL's formats, converted to 16-bit samples at its own rate.
bool decodeWav(const std::filesystem::path& file, DecodedSound& sound, std::string& problem) {
  SDL_AudioSpec spec{};
  Uint8* data = nullptr;
  Uint32 bytes = 0;
  if (!SDL_LoadWAV(file.c_str(), &spec, &data, &bytes)) {
    problem = SDL_GetError();
    return false;
  }
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_S16SYS, spec.channels, spec.freq) <
      0) {
    SDL_FreeWAV(data);
    problem = SDL_GetError();
    return false;
  }
  std::vector<Uint8> buffer(static_cast<size_t>(bytes) *
                            static_cast<size_t>(cvt.len_mult == 0 ? 1 : cvt.len_mult));
  std::copy(data, data + bytes, buffer.begin());
  SDL_FreeWAV(data);
  cvt.buf = buffer.data();
  cvt.len = static_cast<int>(bytes);
  if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
    problem = SDL_GetError();
    return false;
  }
  const int converted = cvt.needed ? cvt.len_cvt : static_cast<int>(bytes);
  sound.sampleRate = spec.freq;
  takeFrames(sound, reinterpret_cast<const std::int16_t*>(buffer.data()), spec.channels,
             converted / (2 * std::max<int>(1, spec.channels)));
  return true;
}

bool decodeMp3(const std::filesystem::path& file, DecodedSound& sound, std::string& problem) {
  drmp3_config config{};
  drmp3_uint64 frames = 0;
  std::int16_t* pcm = drmp3_open_file_and_read_pcm_frames_s16(file.c_str(), &config, &frames, nullptr);
  if (!pcm) {
    problem = "not a WAV or MP3 sound";
    return false;
  }
  sound.sampleRate = static_cast<int>(config.sampleRate);
  if (config.channels > 0)
    takeFrames(sound, pcm, static_cast<int>(config.channels), static_cast<std::int64_t>(frames));
  drmp3_free(pcm, nullptr);
  return true;
}

}  // namespace

std::optional<DecodedSound> decodeSound(const std::filesystem::path& file, std::string& problem) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) {
    problem = std::filesystem::exists(file, ec) ? "not a file" : "no such file";
    return std::nullopt;
  }
  DecodedSound sound;
  sound.channels = 0;
  if (!(startsWithRiff(file) ? decodeWav(file, sound, problem) : decodeMp3(file, sound, problem)))
    return std::nullopt;
  if (sound.channels < 1 || sound.sampleRate < 1) {
    problem = "no channels or no sample rate";
    return std::nullopt;
  }
  if (sound.frames > kMaxFrames) {
    problem = "longer than ten minutes";
    return std::nullopt;
  }
  if (sound.frames == 0) {
    problem = "holds no sound";
    return std::nullopt;
  }
  return sound;
}

}  // namespace dh

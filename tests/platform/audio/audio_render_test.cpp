// Pitch is real: the device output is rendered to a file by OpenAL Soft's wave writer and the
// tone in it measured. Its own executable: OpenAL Soft reads its configuration once per process.
#include <gtest/gtest.h>
#include <sndfile.h>
#include <stdlib.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <thread>

#include "platform/audio/audio.hpp"
#include "tests/platform/audio/synth_sound.hpp"
#include "tests/support/temp_folder.hpp"

namespace dh {
namespace {

struct Rendered {
  double soundingMs = 0;  // from the first to the last loud sample
  double frequency = 0;   // rising zero crossings per second within that span
};

Rendered measure(const std::filesystem::path& file) {
  SF_INFO info{};
  SNDFILE* handle = sf_open(file.c_str(), SFM_READ, &info);
  if (!handle) return {};
  std::vector<float> samples(static_cast<size_t>(info.frames) * info.channels);
  sf_readf_float(handle, samples.data(), info.frames);
  sf_close(handle);
  long first = -1, last = -1;
  for (long i = 0; i < info.frames; ++i) {
    if (std::abs(samples[static_cast<size_t>(i) * info.channels]) > 0.05f) {
      if (first < 0) first = i;
      last = i;
    }
  }
  if (first < 0 || last <= first) return {};
  int crossings = 0;
  for (long i = first; i < last; ++i) {
    crossings += samples[static_cast<size_t>(i) * info.channels] < 0 &&
                 samples[static_cast<size_t>(i + 1) * info.channels] >= 0;
  }
  double seconds = static_cast<double>(last - first) / info.samplerate;
  return {seconds * 1000, crossings / seconds};
}

TEST(AudioOnDevice, PitchChangesWhatIsHeard) {
  test::TempFolder dir;
  std::filesystem::path output = dir.path() / "heard.wav";
  std::filesystem::path config = dir.path() / "alsoft.conf";
  std::ofstream(config)
      << "[general]\ndrivers = wave\nfrequency = 44100\nchannels = mono\nsample-type = int16\n"
      << "[wave]\nfile = " << output.string() << "\n";
  ::setenv("ALSOFT_CONF", config.c_str(), 1);
  ::setenv("ALSOFT_DRIVERS", "wave", 1);

  std::filesystem::path tone = dir.path() / "tone.wav";
  ASSERT_TRUE(test::writeTone(tone, test::SoundFormat::Wav, 22050, 44100, 1, 440.0));  // 500 ms of 440 Hz
  {
    std::unique_ptr<Audio> audio = Audio::createDevice();
    ASSERT_TRUE(audio->hasDevice());
    SoundHandle sound = audio->load(tone);
    ASSERT_TRUE(sound.valid());
    bool done = false;
    audio->play(sound, {.channel = 1, .loops = 0, .onComplete = [&](bool) { done = true; }});
    audio->setPitch(1, 2.0f);
    auto start = std::chrono::steady_clock::now();
    for (double ms = 0; !done && ms < 5000;) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
      audio->update(ms);
    }
    ASSERT_TRUE(done);
  }  // closing the device finishes the file
  Rendered heard = measure(output);
  EXPECT_NEAR(heard.frequency, 880.0, 40.0) << "pitch 2 doubles the frequency";
  EXPECT_NEAR(heard.soundingMs, 250.0, 40.0) << "and halves the length";
}

}  // namespace
}  // namespace dh

// Pitch is real: the device output is rendered to a file by OpenAL Soft's wave writer and the
// tone in it measured; a recording made by the game clock holds the same, at the game's times.
// Its own executable: OpenAL Soft reads its configuration once per process.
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
  double startMs = 0;     // the first loud sample
  double fileMs = 0;      // the whole file
  int rate = 0;
  long frames = 0;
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
  return {seconds * 1000,
          crossings / seconds,
          1000.0 * first / info.samplerate,
          1000.0 * static_cast<double>(info.frames) / info.samplerate,
          info.samplerate,
          info.frames};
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

// No sleeping here: the recording is mixed by the game times given to update(), however long the
// test takes between them, so the tone starts at the frame it was played in.
TEST(AudioRecording, TheMixFollowsTheGameClock) {
  test::TempFolder dir;
  const std::filesystem::path output = dir.path() / "recorded.wav";
  const std::filesystem::path tone = dir.path() / "tone.wav";
  ASSERT_TRUE(test::writeTone(tone, test::SoundFormat::Wav, 11025, 22050, 1, 440.0));  // 500 ms of 440 Hz
  constexpr double kFrameMs = 1000.0 / 30;
  double completedAt = -1;
  {
    std::unique_ptr<Audio> audio = Audio::createRecording(output);
    ASSERT_TRUE(audio->hasDevice());
    const SoundHandle sound = audio->load(tone);
    ASSERT_TRUE(sound.valid());
    double now = 0;
    for (int frame = 0; frame <= 60; ++frame) {  // two seconds of frames
      now = frame * kFrameMs;
      if (frame == 15) {  // at 500 ms
        audio->play(sound, {.channel = 3, .loops = 0, .onComplete = [&](bool) { completedAt = now; }});
        audio->setPitch(3, 2.0f);
      }
      audio->update(now);
    }
  }  // closing the output finishes the file
  const Rendered heard = measure(output);
  EXPECT_EQ(heard.rate, 22050);
  EXPECT_NEAR(heard.frames, 44100, 1) << "two seconds of game time, two seconds of sound";
  EXPECT_NEAR(heard.startMs, 500.0, 2.0) << "the frame the tone was played in";
  EXPECT_NEAR(heard.frequency, 880.0, 20.0) << "pitch 2 doubles the frequency";
  EXPECT_NEAR(heard.soundingMs, 250.0, 10.0) << "and halves the length";
  // played out 250 ms of game time later, seen by the first update after that
  EXPECT_GE(completedAt, 750.0);
  EXPECT_LT(completedAt, 750.0 + kFrameMs);
}

// What cannot be written is said once, and the game goes on without sound.
TEST(AudioRecording, AFileThatCannotBeWrittenLeavesTheSoundSilent) {
  test::TempFolder dir;
  std::unique_ptr<Audio> audio = Audio::createRecording(dir.path() / "no such folder" / "recorded.wav");
  EXPECT_FALSE(audio->hasDevice());
}

}  // namespace
}  // namespace dh

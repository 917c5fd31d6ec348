// With no sound device, createDevice() says so once and carries on as the silent output.
// Its own executable: OpenAL Soft reads its driver list once per process.
#include <gtest/gtest.h>
#include <stdlib.h>

#include "platform/audio/audio.hpp"
#include "tests/platform/audio/synth_sound.hpp"
#include "tests/support/temp_folder.hpp"

namespace dh {
namespace {

TEST(AudioWithoutDevice, FallsBackToTheGameClock) {
  ::setenv("ALSOFT_DRIVERS", "no-such-output", 1);
  testing::internal::CaptureStderr();
  std::unique_ptr<Audio> audio = Audio::createDevice();
  std::string log = testing::internal::GetCapturedStderr();
  ASSERT_TRUE(audio);
  EXPECT_FALSE(audio->hasDevice());
  size_t ours = 0;
  for (size_t at = log.find("[audio]"); at != std::string::npos; at = log.find("[audio]", at + 1)) ++ours;
  EXPECT_EQ(ours, 1u) << log;

  test::TempFolder dir;
  ASSERT_TRUE(test::writeTone(dir.path() / "go.wav", test::SoundFormat::Wav, 4410));
  SoundHandle go = audio->load(dir.path() / "go.wav");
  ASSERT_TRUE(go.valid());
  int completed = 0;
  audio->play(go, {.channel = 9, .loops = 0, .onComplete = [&](bool done) { completed += done; }});
  audio->update(0);
  audio->update(99);
  EXPECT_EQ(completed, 0);
  audio->update(100);
  EXPECT_EQ(completed, 1) << "completion by the sound's length on the clock given to update()";
}

}  // namespace
}  // namespace dh

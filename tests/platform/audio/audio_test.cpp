// Channel bookkeeping of the audio service on the silent output, where completions follow the
// game clock exactly, and the same calls on the OpenAL device (OpenAL Soft's null output).
#include "platform/audio/audio.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "tests/platform/audio/synth_sound.hpp"
#include "tests/support/temp_folder.hpp"

namespace dh {
namespace {

using test::SoundFormat;
using test::TempFolder;

// One frame at 30 frames a second, about 33.33 ms. 1000 ms is exactly 30 frames, while 250 ms is
// 7.5, so a 250 ms sound is first seen to end on the eighth frame.
constexpr double kFrameMs = 1000.0 / 30.0;

// Completions seen by a test, in order.
struct Completions {
  // What was recorded, and the flag the callback got: true when the sound ran out, false when it
  // was stopped or replaced.
  std::vector<std::pair<std::string, bool>> seen;
  // The callback holds the address of this object, so the object must stay in place for as long as
  // a completion may still arrive.
  std::function<void(bool)> record(std::string what) {
    return [this, what](bool completed) { seen.emplace_back(what, completed); };
  }
};

struct AudioFixture : testing::Test {
  // Stays ahead of the paths: members are initialised in declaration order, and the paths call
  // dir.path().
  TempFolder dir;
  std::filesystem::path second = dir.path() / "second.wav";    // 1000 ms, mono
  std::filesystem::path quarter = dir.path() / "quarter.wav";  // 250 ms, stereo, 24000 Hz
  std::filesystem::path halfMp3 = dir.path() / "half.mp3";     // 500 ms
  std::unique_ptr<Audio> audio = Audio::createSilent();
  SoundHandle secondSound, quarterSound, mp3Sound;
  Completions completions;
  // The game clock in ms. Only frame() moves it; tests that call audio->update(now) themselves
  // deliver pending completions without time passing.
  double now = 0;

  void SetUp() override {
    ASSERT_TRUE(test::writeTone(second, SoundFormat::Wav, 44100));
    // The length counts sample frames, not single samples: 6000 at 24000 Hz is 250 ms, in stereo
    // as in mono.
    ASSERT_TRUE(test::writeTone(quarter, SoundFormat::Wav, 6000, 24000, 2));
    ASSERT_TRUE(test::writeTone(halfMp3, SoundFormat::Mp3, 22050));
    secondSound = audio->load(second);
    quarterSound = audio->load(quarter);
    mp3Sound = audio->load(halfMp3);
    ASSERT_TRUE(secondSound.valid() && quarterSound.valid() && mp3Sound.valid());
    audio->update(now);
  }

  // One frame in the order the platform runs it: the clock moves on, the frame's logic runs,
  // then the audio update.
  void frame(const std::function<void()>& logic = {}) {
    // A sound played by the logic meets its first update at this same clock value, and the tests
    // measure its length from there.
    now += kFrameMs;
    if (logic) logic();
    audio->update(now);
  }
  // Frames without logic until `ms` have passed.
  void runFor(double ms) {
    // Runs whole frames, so it may overshoot: 250 ms takes 8 frames, 266.7 ms. The 1e-9 keeps
    // rounding in the summed clock from adding a frame when `ms` is a whole number of them.
    double end = now + ms;
    while (now + 1e-9 < end) frame();
  }
};

TEST_F(AudioFixture, LoadedSoundsKnowTheirLength) {
  EXPECT_FALSE(audio->hasDevice());
  EXPECT_DOUBLE_EQ(audio->durationMs(secondSound), 1000.0);
  EXPECT_DOUBLE_EQ(audio->durationMs(quarterSound), 250.0);
  // The tolerance is for the MP3 format, which stores whole blocks of 1152 samples, about 26 ms at
  // 44100 Hz, so the decoded length need not match the written one.
  EXPECT_NEAR(audio->durationMs(mp3Sound), 500.0, 30.0) << "MP3 decoding";
  EXPECT_EQ(audio->durationMs(SoundHandle{}), 0.0);
}

TEST_F(AudioFixture, PlayShowsOnItsChannelAndEndsByItself) {
  frame([&] {
    audio->play(secondSound, {.channel = 7, .loops = 0, .onComplete = completions.record("tone")});
  });
  ChannelState state = audio->channel(7);
  EXPECT_TRUE(state.playing);
  EXPECT_EQ(state.file, second.string());
  EXPECT_FALSE(state.looping);
  EXPECT_EQ(state.pitch, 1.0f);
  // Channels are numbered from 1 to channelCount inclusive; 0 is not a channel.
  for (int n = 1; n <= Audio::channelCount; ++n) EXPECT_EQ(audio->channel(n).playing, n == 7) << n;

  // 29 frames, 966.7 ms after the sound's first update. The single frame after that reaches 1000
  // ms and must end it.
  runFor(1000 - kFrameMs);
  EXPECT_TRUE(completions.seen.empty()) << "one frame before its end";
  EXPECT_TRUE(audio->channel(7).playing);
  runFor(kFrameMs);
  EXPECT_EQ(completions.seen, (std::vector<std::pair<std::string, bool>>{{"tone", true}}));
  EXPECT_FALSE(audio->channel(7).playing);
  EXPECT_EQ(audio->channel(7).file, "");
  runFor(2000);
  EXPECT_EQ(completions.seen.size(), 1u) << "a completion fires once";
}

// When a play completes, in frames of the game clock after it starts.
struct TimingCase {
  const char* name;
  int sound;  // 0 the 1000 ms sound, 1 the 250 ms one
  // Repeats after the first pass, so the sound is heard loops + 1 times.
  int loops;
  float pitch;
  // Length * (loops + 1) / pitch, not rounded to frames: "repeats at pitch" is 250 * 4 / 2 = 500.
  double endsAtMs;
};

// The 1.6 row is the one whose end falls between two frames: 156.25 ms is 4.69 frames, so its
// completion is due on the fifth, at 166.7 ms. The other ends are whole numbers of frames.
const TimingCase kTimingCases[] = {
    {"once", 0, 0, 1.0f, 1000},
    {"two extra repeats", 0, 2, 1.0f, 3000},
    {"double pitch", 0, 0, 2.0f, 500},
    {"half pitch", 0, 0, 0.5f, 2000},
    {"short, once more", 1, 1, 1.0f, 500},
    {"engine pitch 1.6", 1, 0, 1.6f, 250 / 1.6},
    {"repeats at pitch", 1, 3, 2.0f, 500},
};

TEST_F(AudioFixture, CompletionTimingFollowsLengthRepeatsAndPitch) {
  for (const TimingCase& c : kTimingCases) {
    completions.seen.clear();
    frame([&] {
      audio->play(c.sound == 0 ? secondSound : quarterSound,
                  {.channel = 4, .loops = c.loops, .onComplete = completions.record(c.name)});
      // Has to follow play(), which sets the channel's pitch back to 1.
      audio->setPitch(4, c.pitch);
    });
    // The clock at the sound's first update. The 10000 ms limit below is well over the longest
    // row, 3000 ms, so a completion that never comes fails the test instead of hanging it.
    double start = now;
    while (completions.seen.empty() && now - start < 10000) frame();
    ASSERT_EQ(completions.seen.size(), 1u) << c.name;
    EXPECT_TRUE(completions.seen[0].second) << c.name;
    // The first frame at or after the end of the sound.
    EXPECT_NEAR(now - start, std::ceil(c.endsAtMs / kFrameMs - 1e-9) * kFrameMs, 1e-6) << c.name;
  }
}

TEST_F(AudioFixture, PitchChangedMidwayChangesTheRestOnly) {
  frame([&] {
    audio->play(secondSound, {.channel = 1, .loops = 0, .onComplete = completions.record("engine")});
  });
  runFor(500 - kFrameMs);
  // The new pitch counts from this frame, at 500 ms. The 500 ms of sound left then take 250 ms:
  // seven more frames (233.3 ms) are too few, the eighth (266.7 ms) ends it.
  frame([&] { audio->setPitch(1, 2.0f); });
  EXPECT_FLOAT_EQ(audio->pitch(1), 2.0f);
  EXPECT_FLOAT_EQ(audio->channel(1).pitch, 2.0f);
  runFor(250 - kFrameMs);
  EXPECT_TRUE(completions.seen.empty());
  runFor(kFrameMs);
  EXPECT_EQ(completions.seen.size(), 1u) << "500 ms at pitch 1, then the other half at pitch 2";
}

TEST_F(AudioFixture, PlayResetsPitchAndBadPitchesAreIgnored) {
  // Pitch belongs to the channel and can be set while nothing plays there, but the next play()
  // does not inherit it.
  audio->setPitch(1, 1.6f);
  EXPECT_FLOAT_EQ(audio->pitch(1), 1.6f);
  audio->play(secondSound, {.channel = 1, .loops = -1});
  EXPECT_FLOAT_EQ(audio->pitch(1), 1.0f);
  audio->setPitch(1, 1.3f);
  testing::internal::CaptureStderr();
  // Zero, negative, NaN and infinite values leave the last good pitch, 1.3, in place. What is
  // logged is captured but not checked.
  for (float bad : {0.0f, -1.0f, std::nanf(""), INFINITY}) audio->setPitch(1, bad);
  testing::internal::GetCapturedStderr();
  EXPECT_FLOAT_EQ(audio->pitch(1), 1.3f);
  // Channel numbers outside the range read as the normal pitch.
  EXPECT_FLOAT_EQ(audio->pitch(0), 1.0f);
  EXPECT_FLOAT_EQ(audio->pitch(33), 1.0f);
}

TEST_F(AudioFixture, LoopingForeverEndsOnlyWhenStopped) {
  audio->play(quarterSound, {.channel = 2, .loops = -1, .onComplete = completions.record("music")});
  EXPECT_TRUE(audio->channel(2).looping);
  // 240 passes of the 250 ms sound.
  runFor(60000);
  EXPECT_TRUE(completions.seen.empty());
  EXPECT_TRUE(audio->channel(2).playing);
  // stop() frees the channel at once, but its callback waits for the next update(), which delivers
  // it with false even though the clock has not moved.
  audio->stop(2);
  EXPECT_FALSE(audio->channel(2).playing);
  EXPECT_TRUE(completions.seen.empty()) << "completions come only from update()";
  audio->update(now);
  EXPECT_EQ(completions.seen, (std::vector<std::pair<std::string, bool>>{{"music", false}}));
  audio->stop(2);  // nothing plays there any more
  audio->update(now);
  EXPECT_EQ(completions.seen.size(), 1u);
}

TEST_F(AudioFixture, PlayReplacesWhatPlaysOnTheChannel) {
  frame([&] {
    audio->play(secondSound, {.channel = 8, .loops = 0, .onComplete = completions.record("first")});
  });
  runFor(500);
  // Played between two frames, so the length of the new sound counts from the frame() below, not
  // from the last update before this call. That is why it is still playing seven frames later and
  // ends on the eighth.
  audio->play(quarterSound, {.channel = 8, .loops = 0, .onComplete = completions.record("second")});
  EXPECT_EQ(audio->channel(8).file, quarter.string());
  EXPECT_TRUE(completions.seen.empty()) << "completions come only from update()";
  frame();
  EXPECT_EQ(completions.seen, (std::vector<std::pair<std::string, bool>>{{"first", false}}));
  runFor(250 - kFrameMs);
  EXPECT_EQ(completions.seen.size(), 1u);
  runFor(kFrameMs);
  EXPECT_EQ(completions.seen, (std::vector<std::pair<std::string, bool>>{{"first", false}, {"second", true}}))
      << "the new sound runs its own length from its start";
  runFor(1000);
  EXPECT_EQ(completions.seen.size(), 2u) << "the replaced sound never completes later";
}

TEST_F(AudioFixture, StopAllEndsEveryChannelInOrder) {
  // Started in the order 10, 1, 32, 9, so that the expected order of completions, 1, 10, 32, can
  // only be that of the channel numbers.
  audio->play(secondSound, {.channel = 10, .loops = 0, .onComplete = completions.record("skid")});
  audio->play(secondSound, {.channel = 1, .loops = -1, .onComplete = completions.record("engine")});
  audio->play(mp3Sound, {.channel = 32, .loops = 5, .onComplete = completions.record("last")});
  // An empty std::function throws when called, so the update must skip a sound that has none.
  audio->play(quarterSound, {.channel = 9, .loops = 0});  // no callback
  audio->stopAll();
  for (int n = 1; n <= Audio::channelCount; ++n) EXPECT_FALSE(audio->channel(n).playing) << n;
  audio->update(now);
  EXPECT_EQ(completions.seen,
            (std::vector<std::pair<std::string, bool>>{{"engine", false}, {"skid", false}, {"last", false}}));
  runFor(5000);
  EXPECT_EQ(completions.seen.size(), 3u);
}

TEST_F(AudioFixture, ChannelsAreIndependent) {
  frame([&] {
    audio->play(secondSound, {.channel = 1, .loops = -1, .onComplete = completions.record("engine")});
    audio->play(quarterSound, {.channel = 10, .loops = 0, .onComplete = completions.record("skid")});
    audio->setPitch(1, 1.5f);
  });
  // Nine frames: enough for the 250 ms sound, which ends on the eighth. The pitch of channel 1
  // must not shorten it or end the loop.
  runFor(300);
  EXPECT_EQ(completions.seen, (std::vector<std::pair<std::string, bool>>{{"skid", true}}));
  EXPECT_TRUE(audio->channel(1).playing);
  EXPECT_FLOAT_EQ(audio->channel(1).pitch, 1.5f);
  EXPECT_FLOAT_EQ(audio->channel(10).pitch, 1.0f);
}

TEST_F(AudioFixture, ACompletionMayStartTheNextSound) {
  int chained = 0;
  // Captures itself by reference, since each play() hands the same function on. The count ends the
  // chain: the third completion starts nothing.
  std::function<void(bool)> again = [&](bool completed) {
    if (completed && ++chained < 3)
      audio->play(quarterSound, {.channel = 5, .loops = 0, .onComplete = again});
  };
  frame([&] { audio->play(quarterSound, {.channel = 5, .loops = 0, .onComplete = again}); });
  runFor(250);
  EXPECT_EQ(chained, 1);
  EXPECT_TRUE(audio->channel(5).playing) << "started from inside the completion";
  // The first sound completed on frame 8, at 266.7 ms, and the next one counts from that update,
  // so it is due at 516.7 ms. These seven frames reach 500 ms; the one after them, at 533.3 ms,
  // completes it.
  runFor(250 - kFrameMs);
  EXPECT_EQ(chained, 1);
  runFor(kFrameMs);
  EXPECT_EQ(chained, 2) << "the chained sound starts when the completion runs, with no gap";
  runFor(1000);
  EXPECT_EQ(chained, 3);
  EXPECT_FALSE(audio->channel(5).playing);
}

TEST_F(AudioFixture, InvalidHandlesAndChannelsDoNothing) {
  audio->play(SoundHandle{}, {.channel = 3, .loops = 0, .onComplete = completions.record("none")});
  // A handle that no load() of this fixture returned is dropped like the empty one.
  audio->play(SoundHandle{99}, {.channel = 3, .loops = 0, .onComplete = completions.record("unknown")});
  EXPECT_FALSE(audio->channel(3).playing);
  // Capturing starts only here, so the two lines counted below belong to the two bad channel
  // numbers, one each.
  testing::internal::CaptureStderr();
  audio->play(secondSound, {.channel = 0, .loops = 0, .onComplete = completions.record("zero")});
  audio->play(secondSound, {.channel = 33, .loops = 0, .onComplete = completions.record("high")});
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_EQ(test::lineCount(log), 2) << log;
  audio->stop(0);
  audio->stop(-4);
  audio->setPitch(40, 2.0f);
  EXPECT_FALSE(audio->channel(0).playing);
  EXPECT_FALSE(audio->channel(33).playing);
  // Longer than the sounds above: a rejected play() never calls its callback, not even with false.
  runFor(3000);
  EXPECT_TRUE(completions.seen.empty());
}

TEST_F(AudioFixture, UnloadableFilesLogOneLineAndGiveAnInvalidHandle) {
  std::filesystem::path text = dir.path() / "notes.wav";
  std::ofstream(text) << "this is no sound at all";
  std::filesystem::path empty = dir.path() / "empty.wav";
  // A sound file with no samples in it; load() has to refuse it just like a file that is not
  // sound.
  ASSERT_TRUE(test::writeTone(empty, SoundFormat::Wav, 0));
  std::filesystem::path folder = dir.path() / "folder.mp3";
  std::filesystem::create_directory(folder);
  for (const std::filesystem::path& file :
       {dir.path() / "missing.wav", dir.path() / "audio" / "missing.mp3", text, empty, folder}) {
    // Captured afresh for each file, so that exactly one line can be demanded of each load().
    testing::internal::CaptureStderr();
    SoundHandle handle = audio->load(file);
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(handle.valid()) << file;
    EXPECT_EQ(test::lineCount(log), 1) << log;
    EXPECT_NE(log.find(file.string()), std::string::npos) << "the line names the file: " << log;
    // Playing the handle of a failed load must leave the channel free, so callers need not check
    // it first.
    audio->play(handle, {.channel = 1, .loops = 0});
    EXPECT_FALSE(audio->channel(1).playing);
  }
  // The sounds that did load are unaffected.
  audio->play(secondSound, {.channel = 1, .loops = 0});
  EXPECT_TRUE(audio->channel(1).playing);
}

// The same calls through OpenAL Soft. Without a sound card the tests use its null output,
// which mixes in real time, so completions come from the device as the sound runs out.
struct DeviceFixture : testing::Test {
  // Declared first and so destroyed last: the folder outlives the audio object that loads from it.
  TempFolder dir;
  std::unique_ptr<Audio> audio;
  Completions completions;

  // The driver has to be chosen before createDevice(), because OpenAL Soft reads its driver list
  // once per process.
  void SetUp() override {
    ::setenv("ALSOFT_DRIVERS", "null", 1);
    audio = Audio::createDevice();
    ASSERT_TRUE(audio->hasDevice()) << "OpenAL Soft's null output should always open";
  }

  // Updates on the wall clock until `done` or `limitMs` pass; the time it took.
  double updateUntil(const std::function<bool()>& done, double limitMs) {
    // Each call counts from zero, so the time returned covers this wait alone. If the limit passes
    // first it returns as well, so callers check afterwards that what they waited for has come.
    auto start = std::chrono::steady_clock::now();
    double elapsed = 0;
    while (!done() && elapsed < limitMs) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      elapsed = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
      audio->update(elapsed);
    }
    return elapsed;
  }
};

TEST_F(DeviceFixture, PlaysStopsAndCompletesOnTheDevice) {
  std::filesystem::path wav = dir.path() / "beep.wav";
  std::filesystem::path mp3 = dir.path() / "go.mp3";
  ASSERT_TRUE(test::writeTone(wav, SoundFormat::Wav, 4410));  // 100 ms
  // 200 ms in stereo.
  ASSERT_TRUE(test::writeTone(mp3, SoundFormat::Mp3, 8820, 44100, 2));
  SoundHandle beep = audio->load(wav);
  SoundHandle go = audio->load(mp3);
  ASSERT_TRUE(beep.valid() && go.valid());

  audio->play(beep, {.channel = 4, .loops = 2, .onComplete = completions.record("beep")});
  audio->play(go, {.channel = 2, .loops = -1, .onComplete = completions.record("loop")});
  audio->setPitch(2, 1.4f);
  EXPECT_TRUE(audio->channel(4).playing);
  EXPECT_TRUE(audio->channel(2).looping);
  EXPECT_FLOAT_EQ(audio->pitch(2), 1.4f);
  // The wait ends at the first completion. The loop on channel 2 never runs out, so that has to be
  // the beep, after 3 * 100 = 300 ms of sound; the 250 below leaves some slack.
  double took = updateUntil([&] { return !completions.seen.empty(); }, 5000);
  ASSERT_EQ(completions.seen, (std::vector<std::pair<std::string, bool>>{{"beep", true}}));
  EXPECT_GE(took, 250) << "three passes of 100 ms cannot end sooner on a real-time device";
  EXPECT_TRUE(audio->channel(2).playing) << "a looping sound keeps going";

  audio->stop(2);
  // A stop on the device is also reported only by the next update().
  audio->update(took);
  EXPECT_EQ(completions.seen.back(), (std::pair<std::string, bool>{"loop", false}));
  EXPECT_FALSE(audio->channel(2).playing);

  // Pitch 4 on the device: a 100 ms sound ends well before 100 ms more of playing at pitch 1 would.
  audio->play(beep, {.channel = 1, .loops = 4, .onComplete = completions.record("fast")});
  // Five passes of 100 ms at pitch 4 take about 125 ms; the limit of 2000 leaves wide room for a
  // slow machine.
  audio->setPitch(1, 4.0f);
  // The third entry, after "beep" and "loop".
  took = updateUntil([&] { return completions.seen.size() == 3; }, 5000);
  ASSERT_EQ(completions.seen.size(), 3u);
  EXPECT_EQ(completions.seen.back(), (std::pair<std::string, bool>{"fast", true}));
  EXPECT_LT(took, 2000);
}

}  // namespace
}  // namespace dh

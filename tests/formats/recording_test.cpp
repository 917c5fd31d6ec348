/*
 * Checks a recording from single values up to the whole text. Values are cut and printed, a
 * schedule says which frames carry a sample, and the samples are joined into one comma-separated
 * text that the parser must read back or refuse with a named error.
 */
#include "formats/recording.hpp"

#include <gtest/gtest.h>

#include <limits>

#include "formats/split.hpp"

namespace dh::format {
namespace {

TEST(Recording, CutsValuesToHundredthsTowardsMinusInfinity) {
  // Cutting goes downwards, not towards zero: -2.561 is -256.1 hundredths, which becomes -257 and
  // prints "-2.57". Negative zero and infinity both print a plain "0".
  const std::pair<double, const char*> cases[] = {
      {2.561, "2.56"}, {-2.561, "-2.57"},
      {0.004, "0"},    {-0.004, "-0.01"},
      {0, "0"},        {-90, "-90"},
      {12.5, "12.5"},  {725.1, "725.1"},
      {-0.0, "0"},     {std::numeric_limits<double>::infinity(), "0"}};
  for (const auto& [value, text] : cases) EXPECT_EQ(formatRecordingValue(value), text) << value;
  EXPECT_EQ(formatSample({0, 0, -90}), "0,0,-90,");
}

// Up to 51 the sample number equals the frame. After that each sample stands for three frames, so
// sample 52 falls on 51 + 3 = 54.
TEST(Recording, ScheduleTakesFiftyOneSingleFramesThenEveryThird) {
  EXPECT_FALSE(isSampleFrame(0));
  for (long f = 1; f <= 51; ++f) EXPECT_TRUE(isSampleFrame(f)) << f;
  EXPECT_FALSE(isSampleFrame(52));
  EXPECT_FALSE(isSampleFrame(53));
  EXPECT_TRUE(isSampleFrame(54));
  EXPECT_TRUE(isSampleFrame(57));
  EXPECT_EQ(frameOfSample(51), 51);
  EXPECT_EQ(frameOfSample(52), 54);
  EXPECT_EQ(framesOfSample(51), 1);
  EXPECT_EQ(framesOfSample(52), 3);
  // Every sample frame found by walking the frames is the frame its number says.
  long n = 0;
  // The count n rises only on sample frames, so one frame wrongly taken or left out shifts every
  // later comparison.
  for (long f = 1; f <= 3000; ++f) {
    if (isSampleFrame(f)) {
      EXPECT_EQ(frameOfSample(++n), f);
    }
  }
}

TEST(Recording, ParsesWhatItFormatsAndEndsWithCommaSlash) {
  const std::vector<Sample> samples{{1.5, -2.25, -90}, {0, 0, -91.5}, {-0.01, 3, 400}};
  const auto text = formatRecording(samples);
  // Each sample closes with its own comma, which is why the end mark stands alone as the last
  // piece after a split.
  EXPECT_EQ(text, "1.5,-2.25,-90,0,0,-91.5,-0.01,3,400,/");
  EXPECT_EQ(splitit(text, ',').back(), "/");
  const auto parsed = parseRecording(text, 10);
  ASSERT_TRUE(parsed.ok()) << describe(parsed.error);
  ASSERT_EQ(parsed.samples.size(), 3u);
  EXPECT_EQ(parsed.samples[2].rotation, 400);
  EXPECT_EQ(parsed.samples[0].dy, -2.25);
  EXPECT_TRUE(parseRecording("/", 10).ok());
}

TEST(Recording, NamesEveryFault) {
  const std::pair<const char*, RecordingError> cases[] = {
      {"", RecordingError::Empty},
      {"1,2,3,", RecordingError::NoEnd},
      {"1,2,3,4", RecordingError::NoEnd},
      {"1,2,3,/x", RecordingError::TextAfterEnd},
      {"1,2,3,//", RecordingError::TextAfterEnd},
      {"1,2,/", RecordingError::IncompleteSample},
      {"1,,3,/", RecordingError::BadNumber},
      {"1,2e3,3,/", RecordingError::BadNumber},
      {"1,2,3/", RecordingError::BadNumber},
      {"1,2,nan,/", RecordingError::BadNumber},
      {"1,2,3,4,5,6,/", RecordingError::TooManySamples},
  };
  for (const auto& [text, error] : cases) {
    // The limit of one sample makes the six-number row fail as too many, while the other rows stay
    // within it. In "1,2,3/" the slash is glued to the number, so the fault is a bad number and
    // not a missing end.
    const auto parsed = parseRecording(text, 1);
    EXPECT_EQ(parsed.error, error) << text;
    EXPECT_TRUE(parsed.samples.empty());
  }
}

}  // namespace
}  // namespace dh::format

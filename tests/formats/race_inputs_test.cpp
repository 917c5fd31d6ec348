#include "formats/race_inputs.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/base64.hpp"

using dh::format::base64Decode;
using dh::format::base64Encode;
using dh::format::decodeRaceInputs;
using dh::format::encodeRaceInputs;
using dh::format::RaceInputs;
using dh::format::RaceInputsError;

namespace {

RaceInputs inputsOf(std::vector<std::uint8_t> steps, std::int64_t green = 0, int version = 1) {
  RaceInputs in;
  in.engineVersion = version;
  in.greenStep = green;
  in.steps = std::move(steps);
  return in;
}

// The bytes of a text form with `runs` after a header of version 1, green step 0 and `count` steps.
std::string withRuns(std::uint32_t count, const std::string& runs) {
  std::string bytes{'\0', '\1', '\0', '\0', '\0', '\0'};
  for (int i = 3; i >= 0; --i) bytes.push_back(static_cast<char>(count >> (8 * i) & 0xFF));
  return base64Encode(bytes + runs);
}

}  // namespace

TEST(RaceInputs, EveryRaceReadsBackAsItWasWritten) {
  std::vector<std::uint8_t> everyState;
  for (std::uint8_t s = 0; s < dh::format::kControlStates; ++s) everyState.push_back(s);
  std::vector<std::uint8_t> longRuns(150, 5);  // the countdown: throttle, no steering
  longRuns.insert(longRuns.end(), 17, 6);
  longRuns.insert(longRuns.end(), 16, 7);
  longRuns.push_back(14);
  const std::vector<RaceInputs> cases = {
      inputsOf({}),
      inputsOf({0}, 1, 0),
      inputsOf(everyState, 7, 65535),
      inputsOf(longRuns, 150, 3),
      inputsOf(std::vector<std::uint8_t>(9000, 0), 149),
  };
  for (const RaceInputs& in : cases) {
    const std::string text = encodeRaceInputs(in);
    const auto back = decodeRaceInputs(text, 9000);
    ASSERT_TRUE(back.ok()) << describe(back.error) << " " << text;
    EXPECT_EQ(back.inputs, in);
    EXPECT_EQ(encodeRaceInputs(back.inputs), text) << "one text for every race";
  }
}

TEST(RaceInputs, RunsMakeALongRaceSmall) {
  // 3,300 steps held in runs of about six: what a ten-lap race of a driver who changes the
  // steering five times a second leaves
  std::vector<std::uint8_t> steps;
  for (int i = 0; i < 3300; ++i) steps.push_back(static_cast<std::uint8_t>(5 + (i / 6) % 3));
  const std::string text = encodeRaceInputs(inputsOf(steps, 150));
  EXPECT_LT(text.size(), 800u);
  EXPECT_EQ(text.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
            std::string::npos);
}

TEST(RaceInputs, ATextTheEncoderWouldNotWriteIsRefused) {
  const std::string good = encodeRaceInputs(inputsOf({1, 1, 2}, 1));
  const std::string goodBytes = *base64Decode(good);
  struct Case {
    std::string text;
    RaceInputsError error;
  };
  const std::vector<Case> cases = {
      {"", RaceInputsError::Short},
      {"not base64!", RaceInputsError::NotBase64},
      {good.substr(0, good.size() - 4), RaceInputsError::Short},
      {base64Encode(goodBytes.substr(0, 9)), RaceInputsError::Short},
      {withRuns(3, "\x11\x20"), RaceInputsError::None},
      {withRuns(4, "\x11\x20"), RaceInputsError::WrongCount},  // runs short of the count
      {withRuns(2, "\x11\x20"), RaceInputsError::WrongCount},  // runs beyond it
      {withRuns(3, std::string("\x11\x20\x00", 3)),
       RaceInputsError::WrongCount},                             // a run after the last step
      {withRuns(2, "\xF1"), RaceInputsError::BadState},          // state 15
      {withRuns(3, "\x10\x10\x20"), RaceInputsError::SplitRun},  // 1, 1 as two runs
      {withRuns(18, "\x1F\x11"), RaceInputsError::None},         // 16 then 2 of the same
      {withRuns(9001, std::string(563, '\x1F')), RaceInputsError::TooManySteps},
  };
  for (const Case& c : cases) {
    const auto decoded = decodeRaceInputs(c.text, 9000);
    EXPECT_EQ(decoded.error, c.error) << c.text << ": " << describe(decoded.error);
    if (!decoded.ok()) {
      EXPECT_TRUE(decoded.inputs.steps.empty());
    }
  }
  // the green light after the last step
  std::string late = goodBytes;
  late[5] = 4;
  EXPECT_EQ(decodeRaceInputs(base64Encode(late), 9000).error, RaceInputsError::GreenAfterEnd);
}

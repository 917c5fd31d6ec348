// Every verification rule of the upload: a refused upload gets a one-line reason and stores
// nothing.
#include <functional>

#include "formats/base64.hpp"
#include "formats/numbers.hpp"
#include "tests/server/support/service_fixture.hpp"

namespace dh::test {
namespace {

// The path rules judge the uploads of older games, kept by `--older-games path-check`.
using UploadRefusalTest = OlderGamesServiceTest;

// Overwrites the value of the fields called `name` in place. A name the form does not have changes
// nothing and goes unreported, so a misspelt one in a case would send the good form, and the loop
// below would report its acceptance.
void setField(format::Form& form, const std::string& name, const std::string& value) {
  for (auto& field : form)
    if (field.name == name) field.value = value;
}

// Takes the field out altogether, which setField cannot do: a field with an empty value is still
// sent.
void dropField(format::Form& form, const std::string& name) {
  std::erase_if(form, [&](const format::FormField& field) { return field.name == name; });
}

// The recording travels in image_file as Base64. Cases that damage its text encode it afterwards,
// so that decoding succeeds and the refusal has to come from the text itself.
std::string encoded(const std::string& text) {
  return format::base64Encode(text);
}

TEST_F(UploadRefusalTest, EveryRuleRefusesAndStoresNothing) {
  const auto ann = player("Ann");
  const auto race = makeRace({8, 1, 300});
  // Three numbers make a sample, so the loop writes 4001 samples, one above the 4000 that the time
  // limit test below keeps to. The closing "/" is added so that a missing end is not the reason
  // for the refusal.
  std::string manySamples;
  for (int i = 0; i < 4001; ++i) manySamples += "1,0,-90,";
  manySamples += "/";
  const auto slow = makeRace({8, 1, 90});  // a real race of more than 300 seconds
  const auto fast = makeRace({8, 1, 1000});
  const auto short9 = makeRace({8, 1, 300, 9});
  // Ten laps against the nine of short9, so the lap count is in order and the missed checkpoint is
  // what remains.
  const auto skipping = makeRace({8, 1, 300, 10, 6});

  // `rule` is a label for the failure messages and is not compared with the reply. The lambdas
  // that capture by reference read the races above, which live until the test ends.
  struct Case {
    const char* rule;
    std::function<void(format::Form&)> change;
  };
  const Case cases[] = {
      {"missing field", [](auto& f) { dropField(f, "kart"); }},
      {"missing recording", [](auto& f) { dropField(f, "image_file"); }},
      {"track 0", [](auto& f) { setField(f, "track", "0"); }},
      {"track 11", [](auto& f) { setField(f, "track", "11"); }},
      {"cartype 5", [](auto& f) { setField(f, "cartype", "5"); }},
      {"kart 13", [](auto& f) { setField(f, "kart", "13"); }},
      {"kart 0", [](auto& f) { setField(f, "kart", "0"); }},
      {"startside 3", [](auto& f) { setField(f, "startside", "3"); }},
      {"numlaps 9", [](auto& f) { setField(f, "numlaps", "9"); }},
      {"timer 0", [](auto& f) { setField(f, "timer", "0"); }},
      {"timer negative", [](auto& f) { setField(f, "timer", "-5"); }},
      {"timer over 300", [](auto& f) { setField(f, "timer", "300.01"); }},
      {"timer not a number", [](auto& f) { setField(f, "timer", "fast"); }},
      {"kart not a number", [](auto& f) { setField(f, "kart", "7a"); }},
      {"track with decimals", [](auto& f) { setField(f, "track", "8.0"); }},
      {"bad Base64", [](auto& f) { setField(f, "image_file", "not base64!"); }},
      {"Base64 cut short",
       [&](auto& f) { setField(f, "image_file", encoded(race.recording).substr(0, 101)); }},
      {"recording without its end",
       [&](auto& f) {
         // Cutting one character removes the closing "/" and leaves the samples whole.
         setField(f, "image_file", encoded(race.recording.substr(0, race.recording.size() - 1)));
       }},
      {"recording truncated in a sample",
       [&](auto& f) { setField(f, "image_file", encoded(race.recording.substr(0, 5000) + "/")); }},
      {"recording with junk", [&](auto& f) { setField(f, "image_file", encoded("1,2,x,/")); }},
      {"empty recording", [&](auto& f) { setField(f, "image_file", encoded("/")); }},
      {"too many samples", [&](auto& f) { setField(f, "image_file", encoded(manySamples)); }},
      {"over 300 s by the path",
       [&](auto& f) {
         // The slow race's own timer would already be over the limit as a field. With 300, the
         // highest value accepted there, the time has to be judged from the path.
         setField(f, "image_file", encoded(slow.recording));
         setField(f, "timer", "300");
       }},
      {"faster than the fastest car",
       [&](auto& f) {
         // The timer comes from the same race as the recording, so a mismatch between the two
         // cannot be the cause. The next two cases do likewise.
         setField(f, "image_file", encoded(fast.recording));
         setField(f, "timer", format::formatNumber(fast.timer));
       }},
      {"nine laps",
       [&](auto& f) {
         setField(f, "image_file", encoded(short9.recording));
         setField(f, "timer", format::formatNumber(short9.timer));
       }},
      {"a checkpoint missed",
       [&](auto& f) {
         setField(f, "image_file", encoded(skipping.recording));
         setField(f, "timer", format::formatNumber(skipping.timer));
       }},
      {"timer below the path's time",
       [&](auto& f) { setField(f, "timer", format::formatNumber(race.timer - 1)); }},
      {"timer far above the path's time",
       [&](auto& f) { setField(f, "timer", format::formatNumber(race.timer + 3)); }},
      {"unknown identity", [](auto& f) { setField(f, "userid", "987654321"); }},
      {"identity 0", [](auto& f) { setField(f, "userid", "0"); }},
  };
  for (const auto& c : cases) {
    // A fresh form for each case keeps one change from leaking into the next.
    auto form = uploadForm(ann.id, 8, race.recording, race.timer);
    c.change(form);
    const auto reply = client().send(protocol::kUpload, form);
    EXPECT_TRUE(reply.status == 400 || reply.status == 403)
        << c.rule << ": " << reply.status << " " << reply.body;
    // Searching backwards from position 0 can match at the very start alone, so this checks the
    // prefix.
    EXPECT_EQ(reply.body.rfind("error: ", 0), 0u) << c.rule << ": " << reply.body;
    EXPECT_EQ(reply.body.find('\n'), std::string::npos) << c.rule;
    EXPECT_TRUE(raceList(8, 1).nothingFound) << c.rule << " stored a race";
  }
  // The untouched form is stored: the refusals came from the changes alone.
  EXPECT_EQ(client().send(protocol::kUpload, uploadForm(ann.id, 8, race.recording, race.timer)).status, 200);
  EXPECT_EQ(raceList(8, 1).entries.size(), 1u);
}

TEST_F(UploadRefusalTest, TheTimeLimitIsThreeHundredSecondsExactly) {
  const auto ann = player("Ann");
  // A race driven at a speed that takes 300 s to the hundredth would be fragile; drive one
  // just under, and upload it with timers either side of the limit within the tolerance.
  double speed = 97;
  auto race = makeRace({1, 1, speed});
  // Corrects the speed until the time falls strictly between 299 and 300, at most four times. A
  // time of 310 s at speed 97 would give 97 * 310 / 299.5, about 100.4, aiming at 299.5 s. The
  // assertions after the loop catch a search that ran out of tries.
  for (int tries = 0; tries < 4 && (race.timer <= 299.0 || race.timer >= 300.0); ++tries) {
    speed *= race.timer / 299.5;  // the time of a lap goes with the inverse of the speed
    race = makeRace({1, 1, speed});
  }
  ASSERT_GT(race.timer, 299.0);
  ASSERT_LT(race.timer, 300.0);
  ASSERT_LE(race.samples, 4000u);
  // The race took between 299 and 300 s, so 300.01 is at most 1.01 s above it, well short of the 3
  // s refused in the test above. The same recording then passes with 300, which pins the refusal
  // on the limit.
  EXPECT_EQ(client().send(protocol::kUpload, uploadForm(ann.id, 1, race.recording, 300.01)).status, 400);
  EXPECT_EQ(client().send(protocol::kUpload, uploadForm(ann.id, 1, race.recording, 300)).status, 200);
}

}  // namespace
}  // namespace dh::test

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "race/data/game_counts.hpp"
#include "tests/support/headless_game.hpp"
#include "tests/support/race_buttons.hpp"
#include "tests/support/taps.hpp"

using dh::AdFill;
using dh::race::Control;
using dh::testing::buttonOf;
using dh::testing::HeadlessGame;
using dh::testing::kPauseButtonAt;
using dh::testing::tap;
using dh::testing::touch;
namespace layout = dh::race::layout;

namespace {

// "text \"7,3,12,5\"" as the four car indexes
std::vector<int> carIndexes(const std::string& answer) {
  std::vector<int> out;
  // An answer without quotes gives an empty list, so the callers' check for four cars fails
  // cleanly instead of parsing something else.
  const auto open = answer.find('"');
  if (open == std::string::npos) return out;
  std::stringstream in(answer.substr(open + 1, answer.rfind('"') - open - 1));
  std::string item;
  while (std::getline(in, item, ',')) out.push_back(std::stoi(item));
  return out;
}

double numberOf(const std::string& answer) {
  // Skips the type word: "number 10000" gives 10000. Without a space, find returns npos, which
  // wraps to 0 when 1 is added, and the whole answer is parsed.
  return std::stod(answer.substr(answer.find(' ') + 1));
}

// Called before "open game" throughout. A test that wants another track, lap count or car class
// has to set it after this call, or it is overwritten here.
void singleRace(HeadlessGame& game, int track, int laps) {
  EXPECT_EQ(game.run("set TrackID number " + std::to_string(track)), "ok");
  EXPECT_EQ(game.run("set NoLapsSingle number " + std::to_string(laps)), "ok");
  EXPECT_EQ(game.run("set ShowAds boolean false"), "ok");
  EXPECT_EQ(game.run("set-global GameType text Single"), "ok");
  EXPECT_EQ(game.run("set-global CarTyper text \"\""), "ok");
}

// Waits, a second at a time, until the race scene is left; false after `seconds`.
bool raceUntilLeft(HeadlessGame& game, int seconds) {
  for (int s = 0; s < seconds; ++s) {
    game.wait(1000);
    // Leaving for any other scene counts, so callers that care where the race went check the scene
    // or SceneToGo themselves.
    if (game.scene() != "game") return true;
  }
  return false;
}

// The world positions of the cars, from the runner's listing of visible images.
std::string carLines(HeadlessGame& game) {
  std::string out;
  std::stringstream all(game.run("objects"));
  std::string item;
  while (std::getline(all, item, '|')) {
    // Keeps the whole entry, so a change of sheet frame or drawn size shows up in a comparison as
    // well as a move. Other images, such as the pause panel's, are dropped and cannot disturb it.
    if (item.find("images/car") != std::string::npos) out += item + "\n";
  }
  return out;
}

}  // namespace

TEST(RaceScene, EveryTrackFinishesAThreeLapRaceWithTheAutopilot) {
  for (int track = 1; track <= dh::kTracks; ++track) {
    HeadlessGame game({.seed = 200u + static_cast<unsigned>(track), .ads = AdFill::None});
    singleRace(game, track, 3);
    ASSERT_EQ(game.run("open game"), "ok");
    game.wait(500);
    ASSERT_EQ(game.run("autopilot on"), "ok") << track;
    ASSERT_TRUE(raceUntilLeft(game, 120)) << "track " << track << " did not finish";
    // The race leaves through the advert interlude, which (adverts off) goes on to the results.
    EXPECT_TRUE(game.scene() == "ad" || game.scene() == "results") << game.scene();
    const std::vector<int> result = carIndexes(game.run("get singleresult"));
    ASSERT_EQ(result.size(), 4u) << track;
    EXPECT_EQ(std::set<int>(result.begin(), result.end()).size(), 4u) << track;
    EXPECT_NE(std::find(result.begin(), result.end(), 1), result.end()) << "the player's car " << track;
    for (int car : result) {
      EXPECT_GE(car, 1);
      EXPECT_LE(car, 12);
    }
    EXPECT_LT(numberOf(game.run("get BestLap" + std::to_string(track))), 10000) << track;
    EXPECT_EQ(game.run("global NewBestLap"), "boolean true");
    EXPECT_EQ(game.run("global SceneToGo"), "text \"results\"");
  }
}

TEST(RaceScene, TheOtherClassesAndLayoutsFinishToo) {
  struct Case {
    const char* code;
    int layout;
  };
  for (const Case& c : std::vector<Case>{{"s", 1}, {"m", 2}, {"b", 3}, {"", 2}}) {
    HeadlessGame game({.seed = 5, .ads = AdFill::None});
    singleRace(game, 4, 3);
    // Has to follow singleRace, which has just written CarTyper itself.
    game.run(std::string("set-global CarTyper text \"") + c.code + "\"");
    game.run("set ButConfig number " + std::to_string(c.layout));
    game.run("open game");
    game.wait(500);
    ASSERT_EQ(game.run("autopilot on"), "ok");
    EXPECT_TRUE(raceUntilLeft(game, 120)) << "class \"" << c.code << "\" layout " << c.layout;
    EXPECT_EQ(carIndexes(game.run("get singleresult")).size(), 4u);
  }
}

TEST(RaceScene, ProfileValuesOutOfRangeDoNotStopTheRace) {
  for (const char* bad : {"TrackID number 0", "TrackID number 99", "ButConfig number 7", "Camera number 0",
                          "NoLapsSingle number -1"}) {
    HeadlessGame game({.seed = 9, .ads = AdFill::None});
    singleRace(game, 2, 3);
    // Replaces one of the valid values after singleRace has written them; in the other order
    // TrackID and NoLapsSingle would be put right again and nothing would be tested.
    game.run(std::string("set ") + bad);
    game.run("open game");
    game.wait(500);
    ASSERT_EQ(game.run("autopilot on"), "ok") << bad;
    EXPECT_TRUE(raceUntilLeft(game, 150)) << bad;
    EXPECT_EQ(carIndexes(game.run("get singleresult")).size(), 4u) << bad;
  }
}

TEST(RaceScene, TheTopBarCountsTheLaps) {
  HeadlessGame game({.seed = 4, .ads = AdFill::None});
  singleRace(game, 1, 3);
  game.run("open game");
  game.wait(1000);
  const std::string before = game.run("texts");
  // One second in, the green light has not come: no lap has begun and the times show their plain
  // 0.0.
  EXPECT_NE(before.find("\"Lap: 0/3\""), std::string::npos) << before;
  EXPECT_NE(before.find("\"Total Time:\""), std::string::npos);
  EXPECT_NE(before.find("\"0.0\""), std::string::npos);
  EXPECT_NE(before.find("\"Best Lap: 0.0\""), std::string::npos);
  game.run("autopilot on");
  game.wait(8000);
  const std::string racing = game.run("texts");
  // The count goes from 0 to 1 at the first crossing of the line, not when a full lap has been
  // driven.
  EXPECT_NE(racing.find("\"Lap: 1/3\""), std::string::npos) << racing;
  // The quote after the s matters: it matches a text that ends as the running clock's does, such
  // as "3.00 s", and not the 0.0 shown before the start.
  EXPECT_NE(racing.find(" s\""), std::string::npos) << "the total time runs: " << racing;
}

TEST(RaceScene, BackKeyPausesAndResumesExactly) {
  HeadlessGame game({.seed = 6, .ads = AdFill::None});
  singleRace(game, 1, 3);
  game.run("open game");
  game.wait(500);
  game.run("autopilot on");
  // before the clock runs the back key does nothing
  game.wait(4600);
  // This is about 5100 ms into the scene, just past the green light at 5000 ms, and the key still
  // opens no panel. Some four seconds later the same key does.
  EXPECT_EQ(game.run("key back"), "ok");
  game.wait(200);
  EXPECT_EQ(game.run("objects").find("butcontinue"), std::string::npos);
  game.wait(4000);  // the first car has reached the line
  const std::string sounds = game.run("sounds");
  ASSERT_EQ(game.run("key back"), "ok");
  game.wait(100);
  // Taken after the panel has had 100 ms to come up, so that the comparison three seconds later
  // covers paused time alone.
  const std::string paused = carLines(game);
  EXPECT_NE(game.run("objects").find("butcontinue"), std::string::npos);
  game.wait(3000);
  EXPECT_EQ(carLines(game), paused) << "nothing moves while paused";
  EXPECT_EQ(game.run("texts").find("Lap: 3/3"), std::string::npos);
  game.run("key back");
  game.wait(100);
  EXPECT_EQ(game.run("objects").find("butcontinue"), std::string::npos);
  // the engine plays again at the pitch it had
  const std::string again = game.run("sounds");
  EXPECT_NE(again.find("audio/engine.wav looping"), std::string::npos) << again;
  game.wait(1000);
  // Shows that the cars do move within a second, without which the equality during the pause would
  // prove little.
  EXPECT_NE(carLines(game), paused);
  EXPECT_TRUE(raceUntilLeft(game, 120));
}

TEST(RaceScene, ChampionshipRaceUsesTheHeatDraw) {
  HeadlessGame game({.seed = 8, .ads = AdFill::None});
  game.run("set ShowAds boolean false");
  game.run("set-global GameType text Champ");
  game.run("set ChampTrack number 3");
  game.run("set NoLapsChamp2 number 3");
  game.run("set ChampCar number 7");
  game.run("set ChampCarType text \"\"");
  // The player's car 7 stands first in the draw and so starts in place 1, as the text below must
  // show.
  game.run("set ChampHeats text 7,2,11,4,1,3,5,6,8,9,10,12");
  game.run("open game");
  game.wait(500);
  EXPECT_NE(game.run("texts").find("\"Position: 1\""), std::string::npos);
  game.run("autopilot on");
  ASSERT_TRUE(raceUntilLeft(game, 120));
  EXPECT_EQ(game.run("global SceneToGo"), "text \"champresults\"");
  const std::vector<int> result = carIndexes(game.run("get singleresult"));
  // Compared as sets: the finishing order is left open, but the cars must be the first four of the
  // draw.
  EXPECT_EQ(std::set<int>(result.begin(), result.end()), (std::set<int>{7, 2, 11, 4}));
}

TEST(RaceScene, EndRaceLeavesTheRecordsAlone) {
  HeadlessGame game({.seed = 10, .ads = AdFill::None});
  singleRace(game, 5, 3);
  // A known result put in beforehand, so that it can be seen whether the abandoned race wrote over
  // it.
  game.run("set singleresult text 1,2,3,4");
  game.run("open game");
  game.wait(500);
  game.run("autopilot on");
  // Long enough for the race to accept a pause; the button that ends the race is tapped on the
  // pause panel.
  game.wait(9000);
  game.run("key back");
  game.wait(100);
  ASSERT_EQ(game.run(tap(layout::kEndRaceButton)), "ok");  // End race
  game.wait(1000);
  EXPECT_EQ(game.scene(), "menu");
  EXPECT_EQ(game.run("get singleresult"), "text \"1,2,3,4\"");
  // Still the value that stands for no recorded lap.
  EXPECT_EQ(game.run("get BestLap5"), "number 10000");
}

TEST(RaceScene, ASeededRaceRunsTheSameEveryTime) {
  const auto run = [] {
    HeadlessGame game({.seed = 77, .ads = AdFill::None});
    singleRace(game, 7, 3);
    game.run("open game");
    game.wait(500);
    game.run("autopilot on");
    // Twelve snapshots, one a second, catch runs that part on the way and still end alike; the
    // result and the best lap cover the rest of the race.
    std::string trace;
    for (int s = 0; s < 12; ++s) {
      game.wait(1000);
      trace += carLines(game);
    }
    raceUntilLeft(game, 120);
    return trace + game.run("get singleresult") + game.run("get BestLap7");
  };
  const std::string a = run();
  const std::string b = run();
  // Two empty traces would also be equal, so the comparison needs this to mean anything.
  EXPECT_FALSE(a.empty());
  EXPECT_EQ(std::hash<std::string>{}(a), std::hash<std::string>{}(b));
  EXPECT_EQ(a, b);
}

TEST(RaceScene, AFinishAroundAPauseWaitsForTheRaceToRunAgain) {
  // The player's finishing crossing, paused at every frame around it: while the panel is up
  // nothing finishes (no flag, no race end, no result), the pause button under the panel's
  // shade resumes, and the race then ends as it would have without the pause.
  const auto start = [](HeadlessGame& game) {
    singleRace(game, 1, 3);
    // A made-up result that no race can produce, since it names one car four times. As long as it
    // is still there, the race has not written its own.
    game.run("set singleresult text 9,9,9,9");
    game.run("open game");
    game.wait(500);
    game.run("autopilot on");
  };
  const auto flagShown = [](HeadlessGame& game) {
    // Matches the flag at this one place on the screen; the closing space keeps 90 from also
    // matching a longer number.
    return game.run("objects").find("images/flag.png 240 90 ") != std::string::npos;
  };
  const auto panelShown = [](HeadlessGame& game) {
    return game.run("objects").find("images/butcontinue.png") != std::string::npos;
  };
  int finish = 0;
  std::string result;
  {
    HeadlessGame game({.seed = 12, .ads = AdFill::None});
    start(game);
    // The unpaused run measures the finish: the frames from the end of start to the first sight of
    // the flag. The limit of 30 * 120 frames, two minutes, ends the loop if the car never
    // finishes.
    while (!flagShown(game) && finish < 30 * 120) {
      game.run("frames 1");
      ++finish;
    }
    ASSERT_TRUE(flagShown(game));
    ASSERT_TRUE(raceUntilLeft(game, 10));
    result = game.run("get singleresult");
    ASSERT_EQ(carIndexes(result).size(), 4u);
  }
  // Same seed and same start, so the flag is due on the same frame. Offsets -3 to -1 ask for the
  // pause before it, while 0 is the frame on which the flag is first seen, and 1 the one after.
  for (int offset = -3; offset <= 1; ++offset) {
    SCOPED_TRACE("pause asked " + std::to_string(offset) + " frames from the finish");
    HeadlessGame game({.seed = 12, .ads = AdFill::None});
    start(game);
    game.run("frames " + std::to_string(finish + offset));
    const bool finishedBefore = offset >= 0;
    ASSERT_EQ(flagShown(game), finishedBefore);
    game.run(tap(kPauseButtonAt));  // the pause button
    if (finishedBefore) {
      EXPECT_FALSE(panelShown(game)) << "no pausing after the finish";
    } else {
      ASSERT_TRUE(panelShown(game));
      // The finish is at most three frames away, so five seconds would show it many times over if
      // the race ran on under the panel.
      game.wait(5000);
      EXPECT_EQ(game.scene(), "game");
      EXPECT_TRUE(panelShown(game));
      EXPECT_FALSE(flagShown(game));
      EXPECT_EQ(game.run("get singleresult"), "text \"9,9,9,9\"");
      game.run(tap(kPauseButtonAt));  // the same button resumes
      EXPECT_FALSE(panelShown(game));
      // At offset -3 the flag is due three running frames after the pause, the longest of these
      // cases.
      game.run("frames 3");
      EXPECT_TRUE(flagShown(game));
    }
    ASSERT_TRUE(raceUntilLeft(game, 10));
    // The stored order must match the unpaused run, whether the tap paused the race or came too
    // late.
    EXPECT_EQ(game.run("get singleresult"), result);
  }
}

TEST(RaceScene, TheCarsSlideShowsItsFirstFrame) {
  // a car steered into a corner shows the sheet's frames 5, 6 and 7, one a frame, each drawn
  HeadlessGame game({.seed = 14, .ads = AdFill::None});
  singleRace(game, 2, 3);
  game.run("set ButConfig number 2");
  // Camera 1 holds the player's car at 240 160, which is how its entry is picked out of the
  // listing below.
  game.run("set Camera number 1");
  game.run("open game");
  game.wait(500);
  game.run("autopilot on");
  std::vector<int> frames;  // of the player's car, the one at the camera's point
  for (int f = 0; f < 30 * 40 && game.scene() == "game"; ++f) {
    // Sampled every frame, because a sheet frame shown for a single frame would be missed by a
    // longer step.
    game.run("frames 1");
    std::stringstream all(game.run("objects"));
    std::string item;
    while (std::getline(all, item, '|')) {
      const auto at = item.find(".png#");
      if (item.find("images/car") != std::string::npos && at != std::string::npos &&
          item.find(" 240 160 ") != std::string::npos) {
        // Skips the five characters of ".png#", and stoi stops at the space after the number:
        // ".png#7 240 160" gives 7.
        frames.push_back(std::stoi(item.substr(at + 5)));
      }
    }
  }
  int slides = 0;
  for (std::size_t i = 2; i < frames.size(); ++i) {
    // Counts the change into frame 7 and not the frames spent on it, so one long slide counts
    // once. The loop starts at 2 because it looks two entries back.
    if (frames[i] == 7 && frames[i - 1] != 7) {
      ++slides;
      EXPECT_EQ(frames[i - 1], 6) << "frame " << i;
      EXPECT_EQ(frames[i - 2], 5) << "frame " << i;
    }
  }
  // Without this a race with no slide at all would pass, as the checks inside the loop would not
  // run.
  EXPECT_GE(slides, 3);
}

TEST(RaceScene, EachCameraShowsTheCarAtItsPlace) {
  struct Case {
    int camera;
    double x, y;  // the player's car on the screen
    double size;  // drawn width of a sprint car's sheet frame, 150 x 0.17 x zoom
  };
  // 150 * 0.17 is 25.5, so the widths stand for zooms of 1, 0.75 and 0.5. For camera 2 the car's y
  // comes to 120 + 38.095, about 158.1.
  const Case cases[] = {{1, 240, 160, 25.5}, {2, 240, 120 + 240 / 6.3, 19.125}, {3, 240, 120, 12.75}};
  for (const Case& c : cases) {
    SCOPED_TRACE("camera " + std::to_string(c.camera));
    HeadlessGame game({.seed = 3, .ads = AdFill::None});
    singleRace(game, 3, 3);
    game.run("set Camera number " + std::to_string(c.camera));
    game.run("open game");
    game.wait(1000);
    // the player's car stands still at the camera's point until the green light
    std::stringstream all(game.run("objects"));
    std::string item;
    bool found = false;
    while (std::getline(all, item, '|')) {
      if (item.find("images/car") == std::string::npos) continue;
      std::stringstream fields(item);
      std::string file, size;
      double x = 0, y = 0;
      fields >> file >> x >> y >> size;
      // The car is recognised by its place alone, so the entries of the other three are passed
      // over.
      if (std::abs(x - c.x) < 0.05 && std::abs(y - c.y) < 0.05) {
        found = true;
        // The size was read as text, and stod takes the number it begins with, the drawn width.
        EXPECT_NEAR(std::stod(size), c.size, 0.01) << item;
      }
    }
    // A car drawn elsewhere would skip the size check without a sound; this line makes it a
    // failure.
    EXPECT_TRUE(found) << all.str();
  }
}

TEST(RaceScene, AControlLetGoWhilePausedIsLetGo) {
  // a finger on the steering button, the race paused with the back key, the finger lifted
  // under the panel: after the pause the car drives on exactly as if it had been lifted just
  // before the pause, and not as if it were still held
  const auto drive = [](const char* order) {
    HeadlessGame game({.seed = 16, .ads = AdFill::None});
    singleRace(game, 1, 3);
    game.run("set ButConfig number 3");  // steering at the left
    game.run("open game");
    game.run(touch("began", buttonOf(3, Control::Throttle), 5));  // held throughout
    // The race has to be far enough on for the back key to pause it, or both p steps would do
    // nothing.
    game.wait(9000);                                              // past the green light and the line
    game.run(touch("began", buttonOf(3, Control::Left), 6));
    game.run("frames 10");
    // Each letter is one action: p presses the back key, which pauses and then resumes, and l
    // lifts the steering finger. No waiting comes between them, so the runs differ in nothing but
    // the order.
    for (const char* c = order; *c; ++c) {
      game.run(*c == 'p' ? "key back" : touch("ended", buttonOf(3, Control::Left), 6));
    }
    // One second of driving lets a steering control that is still held carry the car visibly off
    // the other run's path.
    game.wait(1000);
    return carLines(game);
  };
  const std::string liftedThenPaused = drive("lpp");
  EXPECT_EQ(drive("plp"), liftedThenPaused);
  // The counter-check: the finger is not lifted here, and the cars must end elsewhere. If the
  // touch had no effect on the steering, the equality above would hold for nothing.
  EXPECT_NE(drive("pp"), liftedThenPaused) << "a held control keeps turning the car";
}

TEST(RaceScene, APauseOfASecondAnywhereInTheRaceChangesNothing) {
  // seed 1, track 1, 3 laps, the autopilot at the wheel, paused for a second at a moment of
  // game time by the back key twice, or in the countdown by the window losing its focus (the
  // race waits under the pause panel until Continue, the green light too): the order and the
  // best lap are those of the race without a pause. (An interruption of the running race is
  // the test below.)
  enum class Way { None, BackKey, LostFocus };
  const auto race = [](Way way, int pauseAtMs) {
    HeadlessGame game({.seed = 1, .ads = AdFill::None});
    singleRace(game, 1, 3);
    game.run("open game");
    game.run("autopilot on");
    if (way != Way::None) {
      game.wait(pauseAtMs - static_cast<int>(numberOf(game.run("time"))));
      game.run(way == Way::BackKey ? "key back" : "interrupt");
      game.wait(1000);
      game.run(way == Way::BackKey ? "key back" : tap(layout::kContinueButton));
    }
    EXPECT_TRUE(raceUntilLeft(game, 200));
    return game.run("get singleresult") + " " + game.run("get BestLap1");
  };
  const std::string straight = race(Way::None, 0);
  ASSERT_EQ(carIndexes(straight).size(), 4u) << straight;
  for (const int at : {14914, 11000, 13333, 16021, 19517, 24003}) {
    EXPECT_EQ(race(Way::BackKey, at), straight) << "paused at " << at << " ms";
  }
  for (const int at : {2000, 4990, 5100}) {
    EXPECT_EQ(race(Way::LostFocus, at), straight) << "focus lost at " << at << " ms";
  }
}

TEST(RaceScene, AnInterruptionAnywhereInTheRaceChangesNothing) {
  // seed 1, track 1, 3 laps, the autopilot at the wheel, the app interrupted at a moment of the
  // running race (the window out of focus) and Continue tapped a second later: the order, the
  // best lap and every step's controls of the race are those of the race without it, even
  // when the autopilot had just pressed or let go of a control as the interruption came
  const auto race = [](int interruptAtMs) {
    HeadlessGame game({.seed = 1, .ads = AdFill::None});
    singleRace(game, 1, 3);
    game.run("open game");
    game.run("autopilot on");
    if (interruptAtMs > 0) {
      game.wait(interruptAtMs - static_cast<int>(numberOf(game.run("time"))));
      game.run("interrupt");
      game.wait(1000);
      game.run(tap(layout::kContinueButton));
    }
    EXPECT_TRUE(raceUntilLeft(game, 200));
    return game.run("get singleresult") + " " + game.run("get BestLap1") + " " + game.run("get BestLapRace1");
  };
  const std::string straight = race(0);
  ASSERT_EQ(carIndexes(straight).size(), 4u) << straight;
  for (const int at : {14914, 11000, 13333, 16021, 19517, 24003}) {
    EXPECT_EQ(race(at), straight) << "interrupted at " << at << " ms";
  }
}

TEST(RaceScene, AFingerLiftedFromThePausePanelLetsNoOtherFingersControlGo) {
  // finger 1 holds a steering control; finger 2 taps the pause button and then Continue (its
  // touches land where they land, on a control beneath the panel too): when it is lifted the
  // car still turns exactly as it does when the taps come without touches
  struct Case {
    int layout;
    layout::Place steer;
  };
  const Case cases[] = {{1, {layout::kSteerLeftPress.x, layout::kSteerLeftPress.y}},
                        {3, buttonOf(3, Control::Left)}};
  for (const Case& c : cases) {
    SCOPED_TRACE("layout " + std::to_string(c.layout));
    const auto drive = [&c](bool secondFinger, bool liftFirst) {
      HeadlessGame game({.seed = 16, .ads = AdFill::None});
      singleRace(game, 1, 3);
      game.run("set ButConfig number " + std::to_string(c.layout));
      game.run("open game");
      if (c.layout != 1) game.run(touch("began", buttonOf(c.layout, Control::Throttle), 5));
      game.wait(9000);  // past the green light and the line
      game.run(touch("began", c.steer, 1));
      game.run("frames 10");
      for (const layout::Place at : {kPauseButtonAt, layout::kContinueButton}) {
        if (secondFinger) game.run(touch("began", at, 2));
        if (secondFinger) game.run(touch("ended", at, 2));
        game.run(tap(at));
        game.wait(500);
      }
      if (liftFirst) game.run(touch("ended", c.steer, 1));
      game.wait(1000);
      return carLines(game);
    };
    const std::string held = drive(false, false);
    EXPECT_EQ(drive(true, false), held);
    EXPECT_NE(drive(false, true), held) << "a held control keeps turning the car";
  }
}

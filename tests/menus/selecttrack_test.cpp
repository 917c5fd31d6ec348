/*
 * Drives the track selection screen through scripted taps on a headless game and reads back node
 * positions, alphas, texts and the profile's TrackID. Each test seeds TrackID, opens the screen
 * with a game type, and waits 600 after a tap so the strip has settled before it is checked.
 * Browsing alone leaves TrackID as it was; the forward button writes it.
 */
#include <gtest/gtest.h>

#include "race/data/game_counts.hpp"
#include "tests/support/garage_game.hpp"

namespace dh::testing {
namespace {

constexpr const char* kLeft = "tap 38 160";
constexpr const char* kRight = "tap 442 160";

TEST(SelectTrack, TheStripCentresTheStoredTrackAndStopsAtTheEnds) {
  GarageGame game([](Profile& p) { p.setNumber("TrackID", dh::kTracks); });
  openWith(game, "selecttrack", "Single");
  for (int n = 1; n <= dh::kTracks; ++n) {
    Node* pic = named(game, "track" + std::to_string(n));
    // Tracks sit 250 apart with the stored one at 240: with ten tracks, track 10 is at 240 and
    // track 9 at -10.
    EXPECT_FLOAT_EQ(pic->x, 240 + 250 * (n - dh::kTracks)) << n;
    EXPECT_FLOAT_EQ(pic->alpha, n == dh::kTracks ? 1 : 0) << n;
  }
  EXPECT_FLOAT_EQ(named(game, "butright")->alpha, 0.5f);
  EXPECT_FLOAT_EQ(named(game, "butleft")->alpha, 1);
  EXPECT_EQ(textOf(game, "trackname")->text(), "Junction");
  // Already at the last track, so this tap must leave the strip where it is.
  game.run(kRight);
  game.wait(600);
  EXPECT_FLOAT_EQ(named(game, "track10")->x, 240);

  // Two quick taps move one track.
  game.run(kLeft);
  game.wait(100);
  game.run(kLeft);
  game.wait(600);
  EXPECT_FLOAT_EQ(named(game, "track9")->x, 240);
  EXPECT_FLOAT_EQ(named(game, "track9")->alpha, 1);
  EXPECT_FLOAT_EQ(named(game, "track10")->alpha, 0);
  EXPECT_FLOAT_EQ(named(game, "butright")->alpha, 1);
  EXPECT_EQ(textOf(game, "trackname")->text(), "Ironvale");

  // Eight taps get from track 9 to track 1; the other two push against the left end.
  for (int i = 0; i < 10; ++i) {
    game.run(kLeft);
    game.wait(600);
  }
  EXPECT_FLOAT_EQ(named(game, "track1")->x, 240);
  EXPECT_FLOAT_EQ(named(game, "butleft")->alpha, 0.5f);
  EXPECT_EQ(game.run("get TrackID"), "number 10");
}

TEST(SelectTrack, ContinueStoresTheTrackAndBackStoresNothing) {
  struct Case {
    const char* gameType;
    const char* continueTo;
    const char* backTo;
  };
  for (const Case& c :
       {Case{"Single", "racesettings", "selectcar"}, Case{"multi", "multiracesettings", "multi"}}) {
    SCOPED_TRACE(c.gameType);
    GarageGame game([](Profile& p) { p.setNumber("TrackID", 4); });
    openWith(game, "selecttrack", c.gameType);
    game.run(kRight);
    game.wait(600);
    game.run(kTapBack);
    EXPECT_EQ(game.run("scene"), c.backTo);
    EXPECT_EQ(game.run("get TrackID"), "number 4");

    openWith(game, "selecttrack", c.gameType);
    // Track 5 was showing when Back was tapped, so reopening on 4 proves the move was dropped.
    EXPECT_FLOAT_EQ(named(game, "track4")->x, 240);
    game.run(kRight);
    game.wait(600);
    game.run(kRight);
    game.wait(600);
    game.run(kTapForward);
    EXPECT_EQ(game.run("scene"), c.continueTo);
    EXPECT_EQ(game.run("get TrackID"), "number 6");

    openWith(game, "selecttrack", c.gameType);
    game.run("key back");
    EXPECT_EQ(game.run("scene"), c.backTo);
  }
}

}  // namespace
}  // namespace dh::testing

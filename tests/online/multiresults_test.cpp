// The online results: what a downloaded race pays, the order of the two cars, the upload offer
// against the last uploaded time of the track, and the count-up with its beep.
#include "shell/shared_functions.hpp"
#include "tests/online/online_fixture.hpp"

namespace dh::testing {
namespace {

struct Case {
  const char* multiresult;
  bool newBestLap;
  double finalTime;
  double lastUpload;
  double paid;
  int place;
  bool uploadOffered;
};

std::unique_ptr<HeadlessGame> afterGhostRace(const Case& c) {
  auto g = std::make_unique<HeadlessGame>(HeadlessGameOptions{
      .ads = AdFill::None, .seedProfile = [](Profile& p) { p.setFlag("ShowAds", false); }});
  // Set after start-up, which writes the defaults of the groups whose trigger keys are absent.
  Profile p = g->profile();
  p.setNumber("Coins", 500);
  p.setText("multiresult", c.multiresult);
  p.setText("UnpaidRace", "multiresults");  // as the ghost race leaves it at the finish
  p.setNumber("TrackID", 6);
  p.setNumber("TotalTime6", c.lastUpload);
  p.setNumber("MultiCarType", 4);
  p.setNumber("MultiCar", 3);
  p.save();
  Globals& gl = g->ctx().globals;
  gl.NewBestLap = c.newBestLap;
  gl.FinalTime = c.finalTime;
  gl.CreateRace = false;
  gl.OtherCar = 7;
  gl.CarType = 1;
  return g;
}

TEST(OnlineResults, PaysShowsTheOrderAndOffersTheUpload) {
  const Case cases[] = {
      {"me,op", true, 250, 400, 4000, 1, true},   // a win with a new best lap, faster than the last upload
      {"7,me", false, 251, 250, 0, 2, false},     // second without a lap record, slower than the last upload
      {"me,7", false, 250, 250, 2000, 1, false},  // as fast as the last upload is not faster
      {"", false, 100, 400, 2000, 1, true},       // no record at all counts as first
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.multiresult);
    auto g = afterGhostRace(c);
    openScene(*g, "multiresults");
    EXPECT_EQ(g->profile().number("Coins", 0), 500 + c.paid);  // paid on entry
    EXPECT_GT(imageAlpha(*g, "images/cup" + std::to_string(c.place) + ".png"), 0);
    EXPECT_EQ(imageAlpha(*g, "images/butupload.png") > 0, c.uploadOffered);
    EXPECT_EQ(imageAlpha(*g, "images/newbest.png") > 0, c.uploadOffered);
    EXPECT_TRUE(showsText(*g, std::string(c.place == 1 ? "1st" : "2nd") + " Place Payout:"));
    const std::string order = c.multiresult;
    if (!order.empty()) {
      // The player's car for "me", the ghost's (midget 7) for the other entry, in finishing order.
      const auto mine = imageAt(*g, "images/sprint3.png");
      const auto ghost = imageAt(*g, "images/midg7.png");
      ASSERT_TRUE(mine && ghost);
      EXPECT_EQ(mine->y < ghost->y, order.rfind("me", 0) == 0);
    }
    const bool beeping = g->run("sounds").find("channel 4 audio/beep.mp3") != std::string::npos;
    EXPECT_EQ(beeping, c.paid > 0);
    EXPECT_NE(g->run("sounds").find("channel 2 audio/music.wav looping"), std::string::npos);
    g->wait(3000);
    EXPECT_EQ(g->ctx().profile().number("Coins", 0), 500 + c.paid);
    EXPECT_TRUE(showsText(*g, comma_value(500 + c.paid)));
    EXPECT_EQ(g->run("sounds").find("channel 4 audio/beep.mp3"), std::string::npos);
    if (c.place == 1 && c.newBestLap) maybeShot(*g, "multiresults");
  }
}

TEST(OnlineResults, LeavingDuringTheCountUpKeepsThePayment) {
  auto g = afterGhostRace({"me,op", true, 250, 400, 4000, 1, true});
  openScene(*g, "multiresults");
  ASSERT_NE(g->run("sounds").find("channel 4 audio/beep.mp3"), std::string::npos);
  ASSERT_TRUE(tapImage(*g, "images/butupload.png"));
  EXPECT_EQ(g->run("sounds").find("channel 4 audio/beep.mp3"), std::string::npos);
  EXPECT_EQ(g->scene(), "upload");
  EXPECT_EQ(g->profile().number("Coins", 0), 4500);

  auto again = afterGhostRace({"7,me", true, 250, 400, 2000, 2, true});
  openScene(*again, "multiresults");
  ASSERT_EQ(again->run("key back"), "ok");
  EXPECT_EQ(again->scene(), "multi");
  EXPECT_EQ(again->run("sounds").find("channel 4 audio/beep.mp3"), std::string::npos);
  EXPECT_EQ(again->profile().number("Coins", 0), 2500);
}

TEST(OnlineRaceSettings, StartButtonAndBackFollowTheRace) {
  const struct {
    std::optional<bool> createRace;
    std::optional<std::string> goBackMulti;
    const char* startImage;
    const char* back;
  } cases[] = {
      {true, std::nullopt, "images/butcreaterace.png", "selecttrack"},
      {false, "downloadrace", "images/butstartrace.png", "downloadrace"},
      {false, "searchrace", "images/butstartrace.png", "searchrace"},
      {std::nullopt, std::nullopt, "images/butstartrace.png", "multi"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.back);
    HeadlessGame g({.ads = AdFill::None, .seedProfile = [](Profile& p) { p.setFlag("ShowAds", false); }});
    g.profile().setNumber("Coins", 6000);
    g.profile().setNumber("EngineUpgrade", 10);  // bought on an earlier visit, never raced
    g.ctx().globals.CreateRace = c.createRace;
    g.ctx().globals.GoBackMulti = c.goBackMulti;
    openScene(g, "multiracesettings");
    EXPECT_EQ(g.profile().number("EngineUpgrade", -1), 0);
    EXPECT_EQ(g.profile().number("TyreUpgrade", -1), 0);
    EXPECT_FALSE(showsText(g, "5"));  // no laps control: the online race is always ten laps
    ASSERT_GT(imageAlpha(g, c.startImage), 0);
    if (c.createRace == true) {
      // The shared upgrade purchase: one upgrade for 5,000 of the 6,000 coins.
      ASSERT_TRUE(tapImage(g, "images/butbuynow.png"));
      EXPECT_EQ(g.profile().number("Coins", 0), 1000);
      EXPECT_EQ(g.profile().number("EngineUpgrade", 0), 10);
      maybeShot(g, "multiracesettings");
    }
    ASSERT_TRUE(tapImage(g, c.startImage));
    EXPECT_EQ(g.scene(), "loading2");
    openScene(g, "multiracesettings");
    ASSERT_EQ(g.run("key back"), "ok");
    EXPECT_EQ(g.scene(), c.back);
  }
}

}  // namespace
}  // namespace dh::testing

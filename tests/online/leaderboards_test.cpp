// The game's leaderboards against the real race service: a signed-up player's best laps go to
// the global boards, the view shows the global board with the player's row marked, laps set
// offline wait in a queue and are sent once, and without the service the local boards show.
#include "platform/leaderboards/leaderboards.hpp"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "build_settings.hpp"
#include "formats/split.hpp"
#include "menus/menu_layout.hpp"
#include "platform/leaderboards/global_board.hpp"
#include "platform/leaderboards/score_queue.hpp"
#include "server/leaderboards/lap_floor.hpp"
#include "tests/online/online_fixture.hpp"
#include "tests/support/taps.hpp"

namespace dh::testing {
namespace {

constexpr float kLeaderboardsButtonX = 182, kLeaderboardsButtonY = 280;

class GameLeaderboardsTest : public OnlineTest {
 protected:
  // The board as the service gives it to an anonymous reader.
  std::vector<std::string> boardRows(int track) {
    const auto reply = client().send(protocol::kBoard, {{"track", std::to_string(track)}});
    EXPECT_EQ(reply.status, 200) << reply.body;
    auto pieces = format::splitit(reply.body, '/');
    return {pieces.begin() + (pieces.empty() ? 0 : 1), pieces.end()};
  }

  int submitsLogged() const {
    int count = 0;
    const std::string log = server.log();
    for (std::size_t at = 0; (at = log.find("POST /leaderboards/submit.php", at)) != std::string::npos; ++at)
      ++count;
    return count;
  }

  // A lap in seconds some way above the track's floor.
  static double lapOn(int track, double above) {
    return static_cast<double>(server::lapFloorMs(track)) / 1000 + above;
  }

  // The texts of the leaderboards view (it lies on the native layer, above the scene).
  static std::vector<std::string> viewTexts(HeadlessGame& game) {
    std::vector<std::string> out;
    collectTexts(game.platform().nativeLayer, out);
    return out;
  }
  static bool viewShows(HeadlessGame& game, const std::string& text) {
    const auto texts = viewTexts(game);
    return std::find(texts.begin(), texts.end(), text) != texts.end();
  }
  static void collectTexts(const Group& group, std::vector<std::string>& out) {
    for (const auto& child : group.children()) {
      if (!child->effectivelyVisible()) continue;
      if (const auto* text = dynamic_cast<const Text*>(child.get())) out.push_back(text->text());
      if (const auto* inner = dynamic_cast<const Group*>(child.get())) collectTexts(*inner, out);
    }
  }

  static const Node* findNamed(const Group& group, const std::string& name) {
    for (const auto& child : group.children()) {
      if (child->name == name && child->effectivelyVisible()) return child.get();
      if (const auto* inner = dynamic_cast<const Group*>(child.get()))
        if (const auto* found = findNamed(*inner, name)) return found;
    }
    return nullptr;
  }
};

TEST_F(GameLeaderboardsTest, ASignedUpPlayersLapsReachTheGlobalBoardAndTheViewMarksTheirRow) {
  const auto rival = player("Rival");
  ASSERT_EQ(submitLap(rival.id, 1, server::lapFloorMs(1) + 2000).status, 200);
  const auto ann = player("Ann");
  const double lap1 = lapOn(1, 5.25), lap4 = lapOn(4, 7.5);
  auto game = this->game([&](Profile& p) {
    signedUpAs(ann)(p);
    p.setNumber("BestLap1", lap1);
    p.setNumber("BestLap4", lap4);
  });
  game->wait(1500);  // the sign-in sends the ten scores; two are laps
  EXPECT_EQ(game->platform().leaderboards.waitingScores(), 0u);
  const std::string lap1Ms = std::to_string(std::llround(lap1 * 1000));
  EXPECT_EQ(boardRows(1),
            (std::vector<std::string>{"1," + std::to_string(server::lapFloorMs(1) + 2000) + ",Rival",
                                      "2," + lap1Ms + ",Ann"}));
  EXPECT_EQ(boardRows(4),
            (std::vector<std::string>{"1," + std::to_string(std::llround(lap4 * 1000)) + ",Ann"}));
  for (int track : {2, 3, 5, 10}) EXPECT_TRUE(boardRows(track).empty()) << "no lap, no row: " << track;

  game->run("tap " + std::to_string(kLeaderboardsButtonX) + " " + std::to_string(kLeaderboardsButtonY));
  ASSERT_TRUE(waitUntil(*game, [&] { return viewShows(*game, "World rank 2 of 2"); }));
  EXPECT_TRUE(viewShows(*game, "Rival"));
  EXPECT_TRUE(viewShows(*game, lapSeconds(std::stod(lap1Ms))));
  // The marked row lies under Ann's name.
  const auto* view = findNamed(game->platform().nativeLayer, "leaderboards");
  ASSERT_NE(view, nullptr);
  const auto* mine = findNamed(*static_cast<const Group*>(view), "mine");
  ASSERT_NE(mine, nullptr);
  bool annAtMine = false;
  for (const auto& child : static_cast<const Group*>(view)->children())
    if (const auto* text = dynamic_cast<const Text*>(child.get()); text && text->text() == "Ann")
      annAtMine = std::abs(text->y - mine->y) < 1;
  EXPECT_TRUE(annAtMine);
  maybeShot(*game, "leaderboards-global");

  // The next board, by the arrow: track 2 has no laps.
  ASSERT_EQ(game->run("tap 400 54"), "ok");
  ASSERT_TRUE(waitUntil(*game, [&] { return viewShows(*game, "No laps on this board yet"); }));
  EXPECT_EQ(findNamed(game->platform().nativeLayer, "mine"), nullptr);

  // The view opens on the track the player chose last.
  game->platform().leaderboards.closeView();
  ASSERT_EQ(game->run("set TrackID number 4"), "ok");
  game->run("tap " + std::to_string(kLeaderboardsButtonX) + " " + std::to_string(kLeaderboardsButtonY));
  ASSERT_TRUE(waitUntil(*game, [&] { return viewShows(*game, "World rank 1 of 1"); }));
  EXPECT_TRUE(viewShows(*game, "4.  Dunmore"));
}

TEST_F(GameLeaderboardsTest, ALapSetOfflineIsQueuedAndSentOnceWhenTheServiceIsBack) {
  const auto ann = player("Ann");
  const double lap = lapOn(6, 4.75);
  const auto dataDir = freshDataDir("queued-lap");
  ASSERT_EQ(server.terminate(), 0);  // offline from here
  {
    HeadlessGame offline({.ads = AdFill::None,
                          .serverUrl = serverUrl(),
                          .seedProfile =
                              [&](Profile& p) {
                                p.setFlag("ShowAds", false);
                                signedUpAs(ann)(p);
                                p.setNumber("BestLap1",
                                            10000);  // start-up writes the lap records when it is missing
                                p.setNumber("BestLap6", lap);
                              }},
                         dataDir);
    offline.wait(1500);
    EXPECT_EQ(offline.platform().leaderboards.waitingScores(), 1u);
    // The view falls back to the boards on the device.
    offline.run(tap(menu::kFrontSet[menu::kLeader]));
    ASSERT_TRUE(waitUntil(offline, [&] { return viewShows(offline, "Best lap"); }));
    EXPECT_TRUE(viewShows(offline, lapSeconds(std::llround(lap * 1000))));
    maybeShot(offline, "leaderboards-local");
  }
  {
    std::ifstream in(dataDir / ScoreQueue::kFile);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "waiting " + settings::leaderboardId(6) + " " +
                              std::to_string(std::llround(lap * 1000)) + "\n");
  }
  ASSERT_TRUE(server.start()) << server.log();  // back, on a new port
  const int before = submitsLogged();
  for (int run = 0; run < 2; ++run) {
    HeadlessGame online({.ads = AdFill::None, .serverUrl = serverUrl()}, dataDir);
    online.wait(1500);
    EXPECT_EQ(online.platform().leaderboards.waitingScores(), 0u) << "run " << run;
    // Every entry of the menu sends the ten scores again; the queue lets the taken one be.
    online.run("open info");
    online.wait(600);
    online.run("open menu");
    online.wait(1500);
  }
  EXPECT_EQ(submitsLogged() - before, 1);
  EXPECT_EQ(boardRows(6),
            (std::vector<std::string>{"1," + std::to_string(std::llround(lap * 1000)) + ",Ann"}));
}

TEST_F(GameLeaderboardsTest, WithoutAnIdentityNothingLeavesTheDevice) {
  auto game = this->game([](Profile& p) {
    p.setNumber("BestLap1", 10000);
    p.setNumber("BestLap2", lapOn(2, 3));
  });
  game->wait(1500);
  EXPECT_EQ(submitsLogged(), 0);
  game->run(tap(menu::kFrontSet[menu::kLeader]));
  ASSERT_TRUE(waitUntil(*game, [&] { return viewShows(*game, "Best lap"); }));
  EXPECT_TRUE(boardRows(2).empty());
}

TEST_F(GameLeaderboardsTest, ALapUnderTheFloorIsRefusedOnceAndNotSentAgain) {
  const auto ann = player("Ann");
  const auto dataDir = freshDataDir("refused-lap");
  for (int run = 0; run < 2; ++run) {
    HeadlessGame game({.ads = AdFill::None,
                       .serverUrl = serverUrl(),
                       .seedProfile =
                           [&](Profile& p) {
                             p.setFlag("ShowAds", false);
                             signedUpAs(ann)(p);
                             p.setNumber("BestLap1", 10000);
                             p.setNumber("BestLap9", static_cast<double>(server::lapFloorMs(9) - 500) / 1000);
                           }},
                      dataDir);
    game.wait(1500);
    EXPECT_EQ(game.platform().leaderboards.waitingScores(), 0u);
  }
  EXPECT_EQ(submitsLogged(), 1);
  EXPECT_TRUE(boardRows(9).empty());
}

}  // namespace
}  // namespace dh::testing

// The game's leaderboards against the real race service: a signed-up player's best laps go to
// the global boards with the races they were set in (the service drives each race again and
// takes the lap from its drive), the view shows the global board with the player's row marked,
// laps set offline wait in a queue with their race and are sent once, a lap the service refuses
// shows its reason and is not sent again, and without the service the local boards show. The
// game's own best lap of a real race, driven by the autopilot, reaches the board.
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
#include "tests/online/online_fixture.hpp"
#include "tests/server/support/genuine_race.hpp"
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

  // A genuine single race's best lap as the game keeps it: in seconds, with its race's fields.
  struct KeptLap {
    std::int64_t ms = 0;
    std::string race;
    double seconds() const { return static_cast<double>(ms) / 1000; }
  };
  static KeptLap keptLap(int track, double pace = 1, int car = 7) {
    const auto run = dh::test::driveSingleRace({.track = track, .car = car, .pace = pace}, 3, 9);
    EXPECT_TRUE(run.finished) << track;
    return {run.bestLapMs, run.fields};
  }
  // The profile as a race that set the lap leaves it.
  static void keep(Profile& p, int track, const KeptLap& lap) {
    p.setNumber("BestLap" + std::to_string(track), lap.seconds());
    p.setText("BestLapRace" + std::to_string(track), lap.race);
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
  const auto rivals = keptLap(1, 1, 3), lap1 = keptLap(1, 0.85), lap4 = keptLap(4);
  ASSERT_LT(rivals.ms, lap1.ms) << "the rival's race is the faster";
  ASSERT_EQ(client()
                .send(protocol::kSubmitLap,
                      dh::test::genuineLap(rival.id, {.track = 1, .car = 3},
                                           dh::test::driveSingleRace({.track = 1, .car = 3}, 3, 9)))
                .status,
            200);
  const auto ann = player("Ann");
  auto game = this->game([&](Profile& p) {
    signedUpAs(ann)(p);
    keep(p, 1, lap1);
    keep(p, 4, lap4);
  });
  game->wait(1500);  // the sign-in sends the ten scores; two are laps
  EXPECT_EQ(game->platform().leaderboards.waitingScores(), 0u);
  const std::string lap1Ms = std::to_string(lap1.ms);
  EXPECT_EQ(boardRows(1),
            (std::vector<std::string>{"1," + std::to_string(rivals.ms) + ",Rival", "2," + lap1Ms + ",Ann"}));
  EXPECT_EQ(boardRows(4), (std::vector<std::string>{"1," + std::to_string(lap4.ms) + ",Ann"}));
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
  const auto kept = keptLap(6);
  const double lap = kept.seconds();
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
                                keep(p, 6, kept);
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
    EXPECT_EQ(text.str(), "lap " + settings::leaderboardId(6) + " " +
                              std::to_string(std::llround(lap * 1000)) + " " + kept.race + "\n")
        << "the lap waits with its race";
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
    keep(p, 2, keptLap(2));
  });
  game->wait(1500);
  EXPECT_EQ(submitsLogged(), 0);
  game->run(tap(menu::kFrontSet[menu::kLeader]));
  ASSERT_TRUE(waitUntil(*game, [&] { return viewShows(*game, "Best lap"); }));
  EXPECT_TRUE(boardRows(2).empty());
}

TEST_F(GameLeaderboardsTest, ALapTheServiceRefusesShowsWhyAndIsNotSentAgain) {
  const auto ann = player("Ann");
  const auto dataDir = freshDataDir("refused-lap");
  // A lap kept with the race of another track: the service's drive of it on track 9 is no race.
  const KeptLap forged{keptLap(9).ms, keptLap(8).race};
  for (int run = 0; run < 2; ++run) {
    HeadlessGame game({.ads = AdFill::None,
                       .serverUrl = serverUrl(),
                       .seedProfile =
                           [&](Profile& p) {
                             p.setFlag("ShowAds", false);
                             signedUpAs(ann)(p);
                             p.setNumber("BestLap1", 10000);
                             keep(p, 9, forged);
                           }},
                      dataDir);
    game.wait(1500);
    EXPECT_EQ(game.platform().leaderboards.waitingScores(), 0u);
    if (run == 0) {
      // The board shows the service's reason.
      game.run(tap(menu::kFrontSet[menu::kLeader]));
      ASSERT_TRUE(
          waitUntil(game, [&] { return findNamed(game.platform().nativeLayer, "refusal") != nullptr; }));
      const auto texts = viewTexts(game);
      EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](const std::string& t) {
        return t.starts_with("Lap not taken: lap refused: ");
      }));
      maybeShot(game, "leaderboards-refused");
    }
  }
  EXPECT_EQ(submitsLogged(), 1);
  EXPECT_TRUE(boardRows(9).empty());
}

TEST_F(GameLeaderboardsTest, TheGamesOwnBestLapOfARealRaceReachesTheWorldBoard) {
  const auto ann = player("Ann");
  auto game = this->game(signedUpAs(ann));
  // A single race of three laps on track 2, driven by the autopilot through the race's controls.
  for (const char* command :
       {"set TrackID number 2", "set NoLapsSingle number 3", "set ShowAds boolean false",
        "set-global GameType text Single", "set-global CarTyper text \"\""})
    ASSERT_EQ(game->run(command), "ok") << command;
  ASSERT_EQ(game->run("open game"), "ok");
  game->wait(500);
  ASSERT_EQ(game->run("autopilot on"), "ok");
  ASSERT_TRUE(waitUntil(
      *game, [&] { return game->scene() != "game"; }, 300000))
      << "the race did not finish";
  const double best = game->profile().number("BestLap2", 10000);
  ASSERT_LT(best, 10000);
  EXPECT_FALSE(game->profile().text("BestLapRace2").value_or("").empty()) << "the lap is kept with its race";
  // The menu sends the lap with its race; the service drives the race again and takes it.
  game->run("open menu");
  ASSERT_TRUE(waitUntil(
      *game, [&] { return !boardRows(2).empty(); }, 5000));
  EXPECT_EQ(boardRows(2),
            (std::vector<std::string>{"1," + std::to_string(std::llround(best * 1000)) + ",Ann"}));
  EXPECT_TRUE(waitUntil(*game, [&] { return game->platform().leaderboards.waitingScores() == 0; }))
      << "the service's answer settles the lap";
}

}  // namespace
}  // namespace dh::testing

// A build that fetches parts of its asset folder late (the browser): the loading screen waits
// for the race's track art and car sheets, asks to try again when they cannot be fetched, the
// menu starts its music once it is in, and the online mode says it needs a connection. The
// parts' fetcher here stands in for the page's fetch: it says what the test says and notes
// what was asked for.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "platform/audio/audio.hpp"
#include "platform/device/device.hpp"
#include "platform/files/asset_parts.hpp"
#include "tests/support/headless_game.hpp"

namespace dh::testing {
namespace {

struct FakeNetworkParts {
  std::map<std::string, PartState> states;  // parts not named here are there
  std::set<std::string> asked;
  void attach(Platform& platform) {
    platform.assetParts.setFetcher([this](const std::string& part) {
      asked.insert(part);
      auto it = states.find(part);
      return it == states.end() ? PartState::Ready : it->second;
    });
  }
};

HeadlessGameOptions onTheMenu(std::function<void(Profile&)> more = {}) {
  return {.ads = AdFill::None, .seedProfile = [more](Profile& p) {
            p.setFlag("ShowAds", false);
            if (more) more(p);
          }};
}

std::vector<std::string> sheets(const std::string& classCode, std::vector<int> cars) {
  std::vector<std::string> out;
  for (int car : cars) out.push_back("images/car" + std::to_string(car) + classCode + ".png");
  return out;
}

TEST(LateAssetParts, TheLoadingScreenWaitsForTheRacesTrackAndCars) {
  struct Case {
    const char* scene;
    const char* race;
    std::vector<std::string> parts;  // what the race draws that may come late
  };
  const Case cases[] = {
      // a single race of the midgets on track 4: the whole class, the opponents are drawn later
      {"loading", "game",
       [] {
         auto p = sheets("m", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
         p.insert(p.begin(), "images/track4");
         return p;
       }()},
      // a ghost race on track 9: the player's car 5 of class 3 and the ghost's car 8 of class 2
      {"loading2", "game2", {"images/track9", "images/car5b.png", "images/car8m.png"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    HeadlessGame game(onTheMenu([&c](Profile& p) {
      p.setNumber("TrackID", c.scene == std::string("loading") ? 4 : 9);
      p.setNumber("MultiCar", 5);
      p.setNumber("MultiCarType", 3);
    }));
    game.run("set-global CarTyper text \"m\"");
    game.run("set-global OtherCar number 8");
    game.run("set-global CarType number 2");
    FakeNetworkParts parts;
    for (const auto& part : c.parts) parts.states[part] = PartState::Loading;
    parts.attach(game.platform());
    game.run(std::string("open ") + c.scene);
    game.wait(100);
    EXPECT_EQ(parts.asked, std::set<std::string>(c.parts.begin(), c.parts.end()))
        << "asked for at once, while the picture shows";
    game.wait(3000);
    EXPECT_EQ(game.scene(), c.scene) << "the race waits for its parts";
    for (const auto& part : c.parts) parts.states[part] = PartState::Ready;
    game.wait(200);
    EXPECT_EQ(game.scene(), c.race);
  }
}

TEST(LateAssetParts, APartThatCannotBeFetchedAsksToTryAgainOrGoesBackToTheMenu) {
  for (const char* answer : {"Retry", "Cancel"}) {
    SCOPED_TRACE(answer);
    HeadlessGame game(onTheMenu());
    FakeNetworkParts parts;
    parts.states["images/track1"] = PartState::Failed;
    parts.attach(game.platform());
    game.run("open loading");
    game.wait(2100);
    EXPECT_EQ(
        game.run("alert"),
        "\"No Connection\" \"The race could not be loaded. Check your connection.\" \"Retry\" \"Cancel\"");
    parts.states["images/track1"] = PartState::Ready;  // the connection is back
    EXPECT_EQ(game.run(std::string("alert-press ") + answer), "ok");
    game.wait(1500);
    EXPECT_EQ(game.scene(), answer == std::string("Retry") ? "game" : "menu");
  }
}

TEST(LateAssetParts, TheMenuStartsTheMusicOnceItIsIn) {
  HeadlessGame game(onTheMenu());
  game.platform().audio.stopAll();
  FakeNetworkParts parts;
  parts.states["audio/music.wav"] = PartState::Loading;
  parts.attach(game.platform());
  game.run("open menu");
  game.wait(2000);
  EXPECT_FALSE(game.platform().audio.channel(2).playing);
  parts.states["audio/music.wav"] = PartState::Ready;
  game.wait(500);
  EXPECT_NE(game.run("sounds").find("channel 2 audio/music.wav looping"), std::string::npos);
  // Sound switched off while the music was on its way: it stays off when the music comes.
  game.platform().audio.stopAll();
  parts.states["audio/music.wav"] = PartState::Loading;
  game.run("open menu");
  game.wait(1500);
  game.run("tap 120 280");  // settings
  game.wait(1000);
  game.run("tap 120 150");  // sound off
  ASSERT_EQ(game.run("get SoundOn"), "boolean false");
  parts.states["audio/music.wav"] = PartState::Ready;
  game.wait(1000);
  EXPECT_EQ(game.run("sounds"), "none");
}

TEST(LateAssetParts, OfflineTheOnlineButtonSaysItNeedsAConnection) {
  HeadlessGame game(onTheMenu());
  bool online = false;
  game.platform().device.setConnectionCheck([&online] { return online; });
  game.run("tap 120 215");  // online
  game.wait(100);
  EXPECT_EQ(
      game.run("alert"),
      "\"No Connection\" \"Online races need a connection. Connect to the internet and try again.\" \"OK\"");
  EXPECT_EQ(game.run("alert-press OK"), "ok");
  EXPECT_EQ(game.scene(), "menu");
  // With a connection the sign-up is tried (nothing listens at the test's address).
  online = true;
  game.run("tap 120 215");
  game.wait(1500);
  EXPECT_EQ(game.run("alert").rfind("\"Network Error\"", 0), 0u) << game.run("alert");
}

}  // namespace
}  // namespace dh::testing

// A build that fetches parts of its asset folder late (the browser): the loading screen waits
// for the race's track art and the sheets of the cars in it, with a bar over their bytes,
// asks to try again when they cannot be fetched, the
// menu starts its music once it is in, and the online mode says it needs a connection. The
// parts' fetcher here stands in for the page's fetch: it says what the test says and notes
// what was asked for.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "platform/audio/audio.hpp"
#include "platform/device/device.hpp"
#include "platform/files/asset_parts.hpp"
#include "shell/sounds.hpp"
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

// The car sheets a race draws: its sprites' sheets, without the frame.
std::set<std::string> drawnSheets(HeadlessGame& game) {
  std::set<std::string> out;
  const std::string objects = game.run("objects");
  for (std::size_t at = objects.find("images/car"); at != std::string::npos;
       at = objects.find("images/car", at + 1))
    out.insert(objects.substr(at, objects.find('#', at) - at));
  return out;
}

TEST(LateAssetParts, TheLoadingScreenWaitsForTheRacesTrackAndItsFourCarsOnly) {
  struct Case {
    const char* scene;
    const char* race;
    const char* track;
    std::vector<std::string> carsMayComeLate;  // every sheet the race might draw
    std::size_t carsAsked;                     // of which the race draws this many
  };
  const Case cases[] = {
      // a single race of the midgets on track 4: the player's car and the three drawn before the race
      {"loading", "game", "images/track4", sheets("m", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}), 4},
      // a ghost race on track 9: the player's car 5 of class 3 and the ghost's car 8 of class 2
      {"loading2", "game2", "images/track9", {"images/car5b.png", "images/car8m.png"}, 2},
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
    parts.states[c.track] = PartState::Loading;
    for (const auto& part : c.carsMayComeLate) parts.states[part] = PartState::Loading;
    parts.attach(game.platform());
    game.run(std::string("open ") + c.scene);
    game.wait(100);
    std::set<std::string> cars = parts.asked;
    for (const char* part : kScreensNeed) cars.erase(part);  // asked for by the opening of every scene
    EXPECT_EQ(cars.erase(c.track), 1u) << "the track's art, asked for while the picture shows";
    EXPECT_EQ(cars.size(), c.carsAsked) << "the sheets of the cars in the race, no other";
    game.wait(3000);
    EXPECT_EQ(game.scene(), c.scene) << "the race waits for its parts";
    for (auto& [part, state] : parts.states) state = PartState::Ready;
    game.wait(200);
    ASSERT_EQ(game.scene(), c.race);
    EXPECT_EQ(drawnSheets(game), cars) << "the race draws the cars whose sheets it waited for";
  }
}

TEST(LateAssetParts, TheLoadingScreenShowsHowFarItsPartsHaveCome) {
  HeadlessGame game(onTheMenu());
  FakeNetworkParts parts;
  parts.states["images/track1"] = PartState::Loading;
  parts.attach(game.platform());
  PartBytes bytes{0, 0};
  std::vector<std::string> counted;
  game.platform().assetParts.setCounter([&](const std::vector<std::string>& names) {
    counted = names;
    return bytes;
  });
  const auto shown = [&game] { return game.run("texts").find("\" %\"") != std::string::npos; };
  struct Step {
    PartBytes bytes;
    const char* percent;  // what the bar says; none while nothing is to fetch or all is in
  };
  const Step steps[] = {
      {{0, 0}, nullptr}, {{300, 1200}, "\"25 %\""}, {{1194, 1200}, "\"99 %\""}, {{1200, 1200}, nullptr}};
  game.run("open loading");
  for (const Step& step : steps) {
    bytes = step.bytes;
    game.wait(250);
    if (step.percent)
      EXPECT_NE(game.run("texts").find(step.percent), std::string::npos) << step.percent;
    else
      EXPECT_FALSE(shown()) << bytes.got << " of " << bytes.all;
  }
  EXPECT_EQ(counted.front(), "images/track1") << "counted over every part the race waits for";
  EXPECT_EQ(counted.size(), 5u);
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

// The browser's first load holds what the start-up's advert interlude draws; the screens'
// pictures follow while it runs. No other scene opens before they are in, the interlude
// itself does, and a fetch that failed does not hold the game.
TEST(LateAssetParts, EveryScreenButTheInterludeOpensOnceTheScreensPicturesAreIn) {
  struct Case {
    const char* what;
    AdFill ads;
    const char* open;  // a runner command, or nullptr: the interlude goes on by itself
    const char* opens;
  };
  const Case cases[] = {
      // no advert comes: the interlude goes on by itself
      {"the interlude's own way on to the menu", AdFill::None, nullptr, "menu"},
      // the advert stays up: only the runner's command opens another scene
      {"a screen opened from the interlude", AdFill::Fill, "open info", "info"},
  };
  // The shared sounds and the fonts come beside the pictures, and hold the screens the same way.
  for (const char* late : kScreensNeed)
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + ", " + late + " on its way");
      HeadlessGame game({.ads = c.ads});
      ASSERT_EQ(game.scene(), "ad");
      FakeNetworkParts parts;
      parts.states[late] = PartState::Loading;
      parts.attach(game.platform());
      if (c.open) game.run(c.open);
      game.wait(8000);  // longer than the interlude's own time
      EXPECT_EQ(game.scene(), "ad");
      EXPECT_EQ(parts.asked.count(late), 1u);
      parts.states[late] = PartState::Ready;
      game.wait(100);
      EXPECT_EQ(game.scene(), c.opens);
    }
  HeadlessGame game({.ads = AdFill::None});
  game.wait(6000);
  ASSERT_EQ(game.scene(), "menu");
  FakeNetworkParts parts;
  parts.states[kScreensPart] = PartState::Loading;
  parts.attach(game.platform());
  game.run("open ad");
  game.wait(100);
  EXPECT_EQ(game.scene(), "ad") << "the interlude draws from the first load alone";
  parts.states[kScreensPart] = PartState::Failed;
  game.run("open info");
  game.wait(100);
  EXPECT_EQ(game.scene(), "info") << "a failed fetch holds nothing";
}

// The browser writes the shared sounds into the asset folder a moment after the start: each
// is loaded, and plays, the first time it is wanted once its file is there.
TEST(LateAssetParts, ASharedSoundWhoseFileComesAfterTheStartPlaysOnceItIsThere) {
  const std::filesystem::path folder = freshDataDir("late-sounds");
  std::filesystem::create_directories(folder / "audio");
  const auto audio = Audio::createSilent();
  SharedSounds sounds;
  sounds.load(*audio, folder);
  for (const auto& row : kSharedSounds) EXPECT_FALSE(sounds.handle(row.sound).valid()) << row.file;
  sounds.play(*audio, SharedSound::SkidSound);
  EXPECT_FALSE(audio->channel(10).playing) << "nothing to play yet";
  for (const char* file : {"audio/skid.mp3", "audio/engine.wav"})
    std::filesystem::copy_file(assetDir() / file, folder / file);
  sounds.play(*audio, SharedSound::SkidSound);
  EXPECT_TRUE(audio->channel(10).playing);
  EXPECT_EQ(audio->channel(10).file, (folder / "audio/skid.mp3").string());
  EXPECT_TRUE(sounds.handle(SharedSound::EngineSound).valid()) << "the race plays it by its handle";
  EXPECT_FALSE(sounds.handle(SharedSound::GoSound).valid());
  std::filesystem::remove_all(folder);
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

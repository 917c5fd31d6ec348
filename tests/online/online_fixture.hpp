#pragma once
// An online test: the real race service on a loopback port, and headless games that talk to it.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/display/shapes.hpp"
#include "tests/server/support/genuine_race.hpp"
#include "tests/server/support/service_fixture.hpp"
#include "tests/support/headless_game.hpp"

namespace dh::testing {

class OnlineTest : public dh::test::ServiceTest {
 protected:
  std::string serverUrl() const { return "http://127.0.0.1:" + std::to_string(server.port()); }

  // A game that starts on the menu (no adverts), with the profile seeded as a past launch left it.
  std::unique_ptr<HeadlessGame> game(std::function<void(Profile&)> seed = {}, bool liveServer = true) {
    return std::make_unique<HeadlessGame>(
        HeadlessGameOptions{.ads = AdFill::None,
                            .serverUrl = liveServer ? serverUrl() : "http://127.0.0.1:9",
                            .seedProfile = [seed](Profile& p) {
                              p.setFlag("ShowAds", false);
                              if (seed) seed(p);
                            }});
  }

  // A genuine ghost race of car 7 of the sprint cars, driven by the autopilot on `track`.
  static dh::test::GhostRaceRun genuine(int track, double pace = 1) {
    return dh::test::driveGhostRace({.track = track, .carType = 4, .car = 7, .pace = pace}, 1);
  }

  // The state a finished ghost race leaves: the recording and the race's controls beside it,
  // the globals and the profile.
  static void raceJustRun(HeadlessGame& g, const dh::test::GhostRaceRun& race, double finalTime, bool created,
                          bool newBestLap, int track);

  // A profile holding a real identity of this server.
  static std::function<void(Profile&)> signedUpAs(const dh::test::SignUp& who) {
    return [who](Profile& p) {
      p.setNumber("UserID", std::stod(who.id));
      p.setText("UserName", who.name);
    };
  }
};

// Opens a scene and lets its cross-fade finish.
inline void openScene(HeadlessGame& game, const std::string& name) {
  ASSERT_EQ(game.run("open " + name), "ok");
  game.wait(500);
}

// Where an image of the current scene is shown (its centre in content units), when it is visible.
std::optional<Point> imageAt(HeadlessGame& game, const std::string& file);
// The visible image's opacity, or -1 when it is not shown.
float imageAlpha(HeadlessGame& game, const std::string& file);
// Taps the centre of a visible image of the current scene; false when it is not shown.
bool tapImage(HeadlessGame& game, const std::string& file);
// Every visible text of the current scene.
std::vector<std::string> sceneTexts(HeadlessGame& game);
bool showsText(HeadlessGame& game, const std::string& text);
// The alert shown, as the runner prints it ("none" when there is none).
inline std::string alertShown(HeadlessGame& game) {
  return game.run("alert");
}
// Runs frames until `done` or `ms` have passed.
bool waitUntil(HeadlessGame& game, const std::function<bool()>& done, double ms = 3000);
// A new player's whole way through the online mode, by taps: sign up with `name`, upload a race
// of the game's longest request on track 4 (a whole recording), find it in the race list and
// download it as the ghost to race.
void signUpUploadAndDownload(HeadlessGame& game, const std::string& name);
// Takes a screenshot into DURNHOLT_SHOTS when that variable names a folder (to look at by eye).
void maybeShot(HeadlessGame& game, const std::string& name);

}  // namespace dh::testing

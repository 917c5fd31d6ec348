#include "tests/online/online_fixture.hpp"

#include <cstdlib>
#include <filesystem>

#include "online/account_screen.hpp"
#include "tests/server/support/genuine_race.hpp"
#include "tests/support/taps.hpp"

namespace dh::testing {
namespace {

Group* currentGroup(HeadlessGame& game) {
  Group& view = game.ctx().scenes.view();
  const std::string wanted = "scene:" + game.scene();
  Group* found = nullptr;
  // The loop runs on after a match, so of several children with this name the last one counts.
  for (const auto& child : view.children())
    if (child->name == wanted) found = dynamic_cast<Group*>(child.get());
  return found;
}

const Image* findImage(HeadlessGame& game, const std::string& file, Point* at, float* alpha) {
  Group* group = currentGroup(game);
  if (!group) return nullptr;
  const Image* hit = nullptr;
  // The first match wins: later ones return early because `hit` is set. The walk's alpha `a`
  // decides whether an image counts, but the value handed back is the node's own alpha.
  forEachVisible(*group, [&](const Node& node, const Affine& t, float a) {
    auto* img = dynamic_cast<const Image*>(&node);
    if (!img || img->file != file || a <= 0 || hit) return;
    hit = img;
    if (at) *at = t.apply({0, 0});
    if (alpha) *alpha = node.alpha;
  });
  return hit;
}

}  // namespace

std::optional<Point> imageAt(HeadlessGame& game, const std::string& file) {
  Point at{};
  if (!findImage(game, file, &at, nullptr)) return std::nullopt;
  // The scene's group is drawn in content units with no offset of its own.
  return at;
}

float imageAlpha(HeadlessGame& game, const std::string& file) {
  float alpha = -1;
  if (!findImage(game, file, nullptr, &alpha)) return -1;
  return alpha;
}

void OnlineTest::raceJustRun(HeadlessGame& g, const dh::test::GhostRaceRun& race, double finalTime,
                             bool created, bool newBestLap, int track) {
  ASSERT_TRUE(g.platform().files.writeText("data.txt", Folder::Documents, race.recording));
  ASSERT_TRUE(g.platform().files.writeText(protocol::kRaceInputsFile, Folder::Documents,
                                           dh::test::controlsFile(race)));
  Globals& gl = g.ctx().globals;
  gl.FinalTime = finalTime;
  gl.SideID = 1;
  gl.CreateRace = created;
  gl.NewBestLap = newBestLap;
  Profile p = g.profile();
  p.setNumber("TrackID", track);
  p.setNumber("MultiCar", 7);
  p.setNumber("MultiCarType", 4);
  p.setNumber("CarNumber", 42);
  p.setNumber("Coins", 1000);
  p.save();
}

bool tapImage(HeadlessGame& game, const std::string& file) {
  const auto at = imageAt(game, file);
  if (!at) return false;
  return game.run("tap " + std::to_string(at->x) + " " + std::to_string(at->y)) == "ok";
}

std::vector<std::string> sceneTexts(HeadlessGame& game) {
  std::vector<std::string> out;
  Group* group = currentGroup(game);
  if (!group) return out;
  forEachVisible(*group, [&](const Node& node, const Affine&, float a) {
    if (auto* t = dynamic_cast<const Text*>(&node); t && a > 0 && !t->text().empty())
      out.push_back(t->text());
  });
  return out;
}

bool showsText(HeadlessGame& game, const std::string& text) {
  for (const auto& t : sceneTexts(game))
    if (t == text) return true;
  return false;
}

bool waitUntil(HeadlessGame& game, const std::function<bool()>& done, double ms) {
  // Time passes in whole steps of 100 ms, so 250 ms waits up to 300. The check after the loop
  // catches a condition met in the last step.
  for (double waited = 0; waited < ms; waited += 100) {
    if (done()) return true;
    game.wait(100);
  }
  return done();
}

void maybeShot(HeadlessGame& game, const std::string& name) {
  const char* folder = std::getenv("DURNHOLT_SHOTS");
  if (!folder || !*folder) return;
  std::filesystem::create_directories(folder);
  game.run("shot " + (std::filesystem::path(folder) / (name + ".png")).string());
}

void signUpUploadAndDownload(HeadlessGame& game, const std::string& name) {
  HeadlessGame* g = &game;
  ASSERT_TRUE(tapImage(*g, "images/butmulti.png"));
  g->wait(500);
  ASSERT_EQ(g->scene(), "signup");
  ASSERT_GT(g->profile().number("UserID", 0), 0);
  ASSERT_EQ(g->run(tap(online::account_layout::kField)), "ok");
  ASSERT_EQ(g->run("type \"" + name + "\""), "ok");
  ASSERT_TRUE(tapImage(*g, "images/butenter.png"));
  g->wait(100);
  ASSERT_EQ(g->scene(), "multi");
  EXPECT_EQ(*g->profile().text("UserName"), name);

  // A genuine ghost race, its recording and its controls as the ghost race leaves them.
  const auto race = dh::test::driveGhostRace({.track = 4, .carType = 4, .car = 7}, 1);
  ASSERT_TRUE(g->platform().files.writeText("data.txt", Folder::Documents, race.recording));
  ASSERT_TRUE(g->platform().files.writeText(protocol::kRaceInputsFile, Folder::Documents,
                                            dh::test::controlsFile(race)));
  g->ctx().globals.FinalTime = race.timer;
  g->ctx().globals.SideID = 1;
  g->ctx().globals.CreateRace = true;
  Profile p = g->profile();
  p.setNumber("TrackID", 4);
  p.setNumber("MultiCar", 7);
  p.setNumber("MultiCarType", 4);
  p.save();
  openScene(*g, "upload");
  ASSERT_TRUE(waitUntil(
      *g, [&] { return g->scene() == "uploadcomplete"; }, 3000));

  ASSERT_EQ(g->run("key back"), "ok");
  g->wait(500);
  ASSERT_TRUE(tapImage(*g, "images/butdownload.png"));
  g->wait(500);
  ASSERT_TRUE(showsText(*g, name));
  ASSERT_TRUE(tapImage(*g, "images/sprint7.png"));
  ASSERT_TRUE(waitUntil(
      *g, [&] { return g->scene() == "multiracesettings"; }, 3000));
  ASSERT_TRUE(g->ctx().globals.OpGame.has_value());
  EXPECT_EQ(g->ctx().globals.OpGame->size(), race.samples * 3 + 1);
}

}  // namespace dh::testing

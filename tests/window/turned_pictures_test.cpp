// The race in a real window on SDL's software renderer, where the game draws into the window's
// pixels itself (the turned cars, the blended fills of the bar and the dirt, the rows of the
// track's kept tiles, the texts kept at the size the renderer shrinks them to) and clears only
// what the track's tiles leave uncovered: frame after frame of a scripted race, at several
// window sizes and cameras, the picture is pixel for pixel the one the renderer draws itself.
// Run under a virtual display with SDL_RENDER_DRIVER=software.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "game/runner/game_session.hpp"
#include "game/runner/script_runner.hpp"
#include "platform/backends/headless/headless_screen.hpp"
#include "platform/backends/sdl/window_backend.hpp"

namespace dh {
namespace {

// The first differing pixel, as "x,y and N more", or "" when the two frames are the same.
std::string firstDifference(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b,
                            int width) {
  if (a.size() != b.size()) return "sizes " + std::to_string(a.size()) + " and " + std::to_string(b.size());
  long count = 0;
  std::size_t first = 0;
  for (std::size_t i = 0; i < a.size(); i += 4) {
    if (std::equal(&a[i], &a[i] + 4, &b[i])) continue;
    if (count++ == 0) first = i / 4;
  }
  if (count == 0) return "";
  return std::to_string(first % static_cast<std::size_t>(width)) + "," +
         std::to_string(first / static_cast<std::size_t>(width)) + " and " + std::to_string(count - 1) +
         " more";
}

// Opens the window at width x height on a fresh profile, runs `script`, then for `frames`
// frames compares each frame drawn both ways.
void expectTheRenderersPictures(int width, int height, const std::vector<std::string>& script, int frames) {
  const auto data = std::filesystem::temp_directory_path() / ("durnholt-turned-" + std::to_string(getpid()));
  std::filesystem::remove_all(data);
  GameOptions options;
  options.headless = true;  // no sound device; the window draws the stage
  options.assetDir = std::filesystem::path(DURNHOLT_ASSET_DIR);
  options.dataDir = data;
  options.seed = 7;
  options.seeded = true;
  options.adFill = AdFill::None;
  GameSession session(options);
  WindowBackend window(session.platform());
  ASSERT_TRUE(window.open(width, height));
  ASSERT_EQ(window.rendererName(), "software");
  session.start();
  HeadlessScreen shots(session.platform());
  ScriptRunner runner(session.context(), shots, 1);
  runner.execute("set ShowAds boolean false");
  for (const auto& line : script) runner.execute(line);
  for (int frame = 0; frame < frames; ++frame) {
    // As the window's loop draws: every frame, so the pictures kept stretched are ready.
    session.platform().runFrame();
    window.drawFrame(true);
    window.setDrawingByTheGame(false);
    const auto byTheRenderer = window.lastFramePixels();
    window.setDrawingByTheGame(true);
    const auto byTheGame = window.lastFramePixels();
    ASSERT_FALSE(byTheRenderer.empty());
    ASSERT_EQ(firstDifference(byTheRenderer, byTheGame, width), "") << "frame " << frame;
  }
  std::filesystem::remove_all(data);
}

TEST(TurnedPictures, TheRaceDrawnByTheGameIsTheRenderersPictureFrameAfterFrame) {
  const struct {
    int width, height;
    const char* camera;  // "Camera" 1 to 3: the cars drawn at each zoom
  } kCases[] = {{1920, 1080, "2"}, {960, 640, "1"}, {1366, 768, "3"}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " camera " + c.camera);
    // Track 2 with the autopilot: the field turning through the first corners, throwing dirt.
    expectTheRenderersPictures(
        c.width, c.height,
        {std::string("set Camera number ") + c.camera, "set TrackID number 2", "set NoLapsSingle number 3",
         "open game", "wait 1500", "autopilot on", "wait 5000"},
        60);
  }
}

// The clearing left to what the screen's opaque pictures do not cover, on screens other than
// the race: the menu (letterboxed at a size of another shape, faded in over the race) and the
// results counting up.
TEST(TurnedPictures, OtherScreensClearedByTheGameAreTheRenderersPicture) {
  const struct {
    const char* screen;
    int width, height;
    std::vector<std::string> script;
  } kCases[] = {
      {"menu", 1920, 1080, {"open menu", "wait 3000"}},
      {"menu", 1000, 900, {"open menu", "wait 3000"}},
      {"results",
       1366,
       768,
       {"set singleresult text 7,3,12,5", "set-global CarTyper text \"\"", "open results", "wait 300"}}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.screen) + " " + std::to_string(c.width) + "x" + std::to_string(c.height));
    expectTheRenderersPictures(c.width, c.height, c.script, 16);
  }
}

}  // namespace
}  // namespace dh

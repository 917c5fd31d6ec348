// CPU per drawn frame of the real window backend, for a few screens a player spends time on,
// and the share of a core a screen at rest costs in the real run loop. Run it under a
// virtual display (bench/draw/run.sh does), once per render driver and window size.
//
// Usage: draw_bench WIDTH HEIGHT [FRAMES] [LOOP_MS] [SCREEN] [SHOT_DIR]
// SCREEN: only that one, by name ("" for all); SHOT_DIR: each screen's last frame drawn is
// written there as "NAME-WIDTHxHEIGHT.png" (spaces as dashes), to compare the drawing before and after a
// change. The render driver is SDL's choice unless SDL_RENDER_DRIVER names one ("software", "opengl").
// Each line gives the CPU per frame of the plain and the cheaper drawing, each in a run of frames
// of its own as the game draws, after the screen's first two frames (which load its pictures and
// make its kept copies; their cost is given apart); then "interleaved": the same two drawn by turns on each
// frame, the way earlier figures were taken. Each run starts from a fresh game brought to the same moment.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/runner/game_session.hpp"
#include "game/runner/script_runner.hpp"
#include "platform/backends/headless/headless_screen.hpp"
#include "platform/backends/sdl/window_backend.hpp"
#include "platform/motion/frame_clock.hpp"

namespace {

double cpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

double wallMs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

struct Screen {
  const char* name;
  // Runner commands that bring the game to the screen, from a fresh profile.
  std::vector<std::string> setup;
};

const std::vector<std::string> kToTheMenu = {"set ShowAds boolean false", "open menu", "wait 3000"};

std::vector<Screen> screens() {
  auto with = [](std::vector<std::string> tail) {
    std::vector<std::string> all = kToTheMenu;
    all.insert(all.end(), tail.begin(), tail.end());
    return all;
  };
  return {
      // the floor under every frame: the target cleared and presented, nothing drawn on it
      {"nothing drawn", with({"open menu", "hide-stage"})},
      {"menu at rest", kToTheMenu},
      {"car selection", with({"tap 120 150", "wait 1000", "tap 120 215", "wait 1500"})},
      // Track 2 with the autopilot: after 7 s the field is bunched in the first corners, with dirt.
      {"race mid-corner", with({"set TrackID number 2", "set NoLapsSingle number 3", "open game", "wait 1500",
                                "autopilot on", "wait 7000"})},
      {"results count-up", with({"set singleresult text 7,3,12,5", "set-global NewBestLap boolean true",
                                 "set-global CarTyper text \"\"", "open results", "wait 700"})},
  };
}

std::filesystem::path assetsBeside(const char* argv0) {
  std::error_code ec;
  auto exe = std::filesystem::canonical(argv0, ec);
  return ec ? std::filesystem::path("assets") : exe.parent_path() / "assets";
}

// The frame's RGBA pixels as a PNG file.
bool writeShot(const std::filesystem::path& file, std::vector<unsigned char>& pixels, int width, int height) {
  SDL_Surface* s =
      SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), width, height, 32, width * 4, SDL_PIXELFORMAT_RGBA32);
  const bool written = s && IMG_SavePNG(s, file.c_str()) == 0;
  if (s) SDL_FreeSurface(s);
  return written;
}

// A fresh game in its own window, brought to one screen.
struct ScreenRun {
  dh::GameSession session;
  dh::WindowBackend window;
  bool opened = false;

  ScreenRun(const Screen& screen, const std::filesystem::path& assets, const std::filesystem::path& data,
            int width, int height)
      : session(optionsFor(assets, data)), window(session.platform()) {
    opened = window.open(width, height);
    if (!opened) return;
    session.start();
    dh::HeadlessScreen shots(session.platform());
    dh::ScriptRunner runner(session.context(), shots, 1);
    for (const auto& line : screen.setup) {
      if (line == "hide-stage")
        session.platform().stage.root().isVisible = false;
      else
        runner.execute(line);
    }
  }
  dh::Platform& platform() { return session.platform(); }
  // The screen's first two frames load its pictures (the first) and make the copies it keeps
  // of what is drawn stretched at the same size two frames running (the second): timed apart
  // from the frames after them.
  double firstFramesMs(bool plain) {
    window.setPlainDrawing(plain);
    const double c0 = cpuMs();
    window.drawFrame(true);
    platform().runFrame();
    window.drawFrame(true);
    return cpuMs() - c0;
  }
  std::vector<unsigned char> lastFrame(bool plain) {
    window.setPlainDrawing(plain);
    return window.lastFramePixels();
  }

  // Each game starts from a fresh profile, with the same seed.
  static dh::GameOptions optionsFor(const std::filesystem::path& assets, const std::filesystem::path& data) {
    std::filesystem::remove_all(data);
    dh::GameOptions options;
    options.headless = true;  // no sound device; the window below draws the stage
    options.assetDir = assets;
    options.dataDir = data;
    options.seed = 7;
    options.seeded = true;
    options.adFill = dh::AdFill::None;
    return options;
  }
};

// CPU and wall-clock milliseconds spent drawing, summed over frames.
struct Cost {
  double cpu = 0, wall = 0;
  void add(double c0, double w0) {
    cpu += cpuMs() - c0;
    wall += wallMs() - w0;
  }
};

struct ByTurns {
  Cost cheaper, plain;
};

// Each frame stepped once and drawn both ways, one after the other.
ByTurns drawByTurns(dh::Platform& platform, dh::WindowBackend& window, int frames) {
  ByTurns turns;
  for (int i = 0; i < frames; ++i) {
    platform.runFrame();
    for (Cost* cost : {&turns.cheaper, &turns.plain}) {
      window.setPlainDrawing(cost == &turns.plain);
      const double c0 = cpuMs(), w0 = wallMs();
      window.drawFrame(true);
      cost->add(c0, w0);
    }
  }
  return turns;
}

// Frames stepped and drawn one way only, one after another, as the game draws them.
Cost drawInARun(dh::Platform& platform, dh::WindowBackend& window, int frames, bool plain) {
  window.setPlainDrawing(plain);
  Cost cost;
  for (int i = 0; i < frames; ++i) {
    platform.runFrame();
    const double c0 = cpuMs(), w0 = wallMs();
    window.drawFrame(true);
    cost.add(c0, w0);
  }
  return cost;
}

// The frame as it stands drawn both ways gives the same pixels.
bool sameAsPlain(dh::WindowBackend& window) {
  window.setPlainDrawing(true);
  const auto plainPixels = window.lastFramePixels();
  window.setPlainDrawing(false);
  const auto pixels = window.lastFramePixels();
  return !plainPixels.empty() && plainPixels == pixels;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: draw_bench WIDTH HEIGHT [FRAMES] [LOOP_MS] [SCREEN] [SHOT_DIR]\n");
    return 2;
  }
  const int width = std::atoi(argv[1]), height = std::atoi(argv[2]);
  const int frames = argc > 3 ? std::atoi(argv[3]) : 150;
  const double loopMs = argc > 4 ? std::atof(argv[4]) : 3000;
  const std::string only = argc > 5 ? argv[5] : "";
  const std::filesystem::path shotDir = argc > 6 ? argv[6] : "";
  const auto data =
      std::filesystem::temp_directory_path() / ("durnholt-draw-bench-" + std::to_string(getpid()));

  for (const Screen& screen : screens()) {
    if (!only.empty() && only != screen.name) continue;
    auto open = [&]() {
      return std::make_unique<ScreenRun>(screen, assetsBeside(argv[0]), data, width, height);
    };
    // Whole frames drawn every time: what a frame costs when something moves, each way from the
    // same start, so each draws the same frames. The cheaper way and the plain way (every object,
    // all blended) each in a run of frames of its own, as the game draws them; then both by turns
    // on each frame, as earlier runs measured (the plain frame in between evicts the tiles' kept
    // copies from the caches, which the game never does). Both ways must give the same pixels.
    auto run = open();
    if (!run->opened) return 1;
    const double firstMs = run->firstFramesMs(false);
    const Cost cheaper = drawInARun(run->platform(), run->window, frames, false);
    auto pixels = run->lastFrame(false);
    bool samePixels = sameAsPlain(run->window);
    run = open();
    run->firstFramesMs(false);
    const ByTurns turns = drawByTurns(run->platform(), run->window, frames);
    samePixels = samePixels && sameAsPlain(run->window);
    run = open();
    run->firstFramesMs(true);
    const Cost plain = drawInARun(run->platform(), run->window, frames, true);
    samePixels = samePixels && sameAsPlain(run->window) && run->lastFrame(true) == pixels;
    dh::GameSession& session = run->session;
    dh::WindowBackend& window = run->window;
    run->window.setPlainDrawing(false);
    std::string shot = std::string(screen.name) + "-" + std::to_string(width) + "x" + std::to_string(height);
    std::replace(shot.begin(), shot.end(), ' ', '-');
    if (!shotDir.empty() && !writeShot(shotDir / (shot + ".png"), pixels, width, height))
      std::fprintf(stderr, "cannot write %s.png: %s\n", shot.c_str(), SDL_GetError());
    // What telling whether to draw costs: the fingerprint of the tree, and a frame's update.
    const double s0 = cpuMs();
    uint64_t sink = 0;
    for (int i = 0; i < 200; ++i) sink ^= session.platform().stage.drawState();
    const double stateMs = (cpuMs() - s0) / 200;
    const double u0 = cpuMs();
    for (int i = 0; i < 30; ++i) session.platform().runFrame();
    const double updateMs = (cpuMs() - u0) / 30;
    if (sink == 42) std::printf(" ");
    // The real loop: frames paced to the clock, drawn when something changed.
    const long drawnBefore = window.framesDrawn();
    const double c0 = cpuMs(), w0 = wallMs();
    window.run(session.platform().clock.now() + loopMs);
    const double loopShare = (cpuMs() - c0) / (wallMs() - w0) * 100;
    const long loopFrames = static_cast<long>(loopMs / 1000 * 30);

    std::printf(
        "%-17s %4dx%-4d %-8s  plain %6.2f ms CPU (%5.2f wall)  cheaper %6.2f ms CPU (%5.2f wall)  %s"
        " | first two frames %.1f ms | interleaved: plain %6.2f, cheaper %6.2f ms | fingerprint %.3f ms, "
        "update "
        "%.3f ms"
        " | loop %4.1f %% of a core, drew %ld of %ld\n",
        screen.name, width, height, window.rendererName().c_str(), plain.cpu / frames, plain.wall / frames,
        cheaper.cpu / frames, cheaper.wall / frames, samePixels ? "same pixels" : "PIXELS DIFFER", firstMs,
        turns.plain.cpu / frames, turns.cheaper.cpu / frames, stateMs, updateMs, loopShare,
        window.framesDrawn() - drawnBefore, loopFrames);
    std::fflush(stdout);
  }
  std::filesystem::remove_all(data);
  return 0;
}

#pragma once
// The game's command line.
#include <filesystem>
#include <optional>
#include <string>

#include "platform/ads/house_ads.hpp"

namespace dh {

// A window's size in pixels, as the command line writes it: "844x390".
struct WindowSize {
  int width = 0, height = 0;
};
std::optional<WindowSize> parseWindowSize(const std::string& text);

struct GameOptions {
  bool headless = false;
  std::filesystem::path assetDir;            // default: "assets" beside the executable
  std::filesystem::path dataDir;             // default: the user's preference folder
  std::string serverUrl;                     // default: the build setting
  std::filesystem::path serverCertificates;  // https: trust these instead of the system's
  unsigned seed = 0;
  bool seeded = false;
  std::optional<std::filesystem::path> script;  // default: standard input
  int scale = 1;                                // screenshot scale
  std::optional<WindowSize> window;             // headless: the window the content area is letterboxed in
  AdFill adFill = AdFill::Fill;
  bool leaderboardsFail = false;
  double runForMs = 0;    // window: quit after this much game time (0: run until closed)
  bool keyboard = false;  // headless: play as a desktop with a keyboard (the window always is)
  std::optional<std::filesystem::path> virtualPad;  // window: a virtual pad worked by this script
  std::optional<std::filesystem::path> finalShot;   // window: its last picture, as a PNG
  std::filesystem::path soundFile;  // window: the sound mixed into this WAV file by the game clock
  bool autopilot = false;           // window: the autopilot drives in every race (tests of the window)
  bool listCommands = false;        // print the headless runner's commands as a table and end
};

// Parses argv; on a bad argument prints a usage line to stderr and returns nothing.
std::optional<GameOptions> parseGameOptions(int argc, char** argv);

}  // namespace dh

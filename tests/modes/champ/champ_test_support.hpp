#pragma once
// What the championship screen tests share: a game that starts on the menu with a
// championship seeded into its profile, and the runner's listings read back as values.
#include <array>
#include <sstream>
#include <string>
#include <vector>

#include "modes/champ/champ_layout.hpp"
#include "modes/champ/champ_state.hpp"
#include "tests/support/headless_game.hpp"
#include "tests/support/taps.hpp"

namespace dh::testing {

struct ChampSeed {
  bool running = true;
  int car = 5;
  std::string classCode;  // sprint cars
  int track = 1;
  std::string heats = "5,1,2,3,4,6,7,8,9,10,11,12";
  std::array<int, 12> points{};
  bool paidOut = false;
  double coins = 0;
  int laps = 5;
};

inline void seedChampionship(Profile& p, const ChampSeed& s) {
  p.setFlag("ShowAds", false);
  p.setFlag("ChampMode", s.running);
  p.setNumber("ChampCar", s.car);
  p.setText("ChampCarType", s.classCode);
  p.setNumber("ChampTrack", s.track);
  p.setNumber("ChampSession", 2);
  p.setText("ChampHeats", s.heats);
  for (int car = 1; car <= 12; ++car)
    p.setNumber(champ::pointsKey(car), s.points[static_cast<size_t>(car - 1)]);
  p.setFlag("ChampPayout", s.paidOut);
  // Start-up writes a default group only while its trigger key is absent, so each seeded
  // value's trigger is stored too ("SoundOn" guards the coins, "NoLapsChamp1" the laps).
  p.setFlag("SoundOn", true);
  p.setFlag("VibeOn", true);
  p.setNumber("Coins", s.coins);
  p.setNumber("NoLapsChamp1", 5);
  p.setNumber("NoLapsChamp2", s.laps);
}

// A game past start-up (no adverts, straight to the menu) holding the seeded championship.
inline HeadlessGameOptions champGame(ChampSeed seed, unsigned randomSeed = 7) {
  return {.seed = randomSeed, .ads = AdFill::None, .seedProfile = [seed](Profile& p) {
            seedChampionship(p, seed);
          }};
}

// Opens a scene and lets its cross-fade finish.
inline void openScene(HeadlessGame& game, const std::string& scene) {
  game.run("open " + scene);
  game.wait(500);
}

struct Shown {
  std::string file;
  float x = 0, y = 0, width = 0, height = 0, alpha = 1;
};

// The runner's "objects": "images/a.png 240 160 600x400 1 | ...".
inline std::vector<Shown> shownImages(HeadlessGame& game) {
  std::vector<Shown> out;
  std::string listing = game.run("objects");
  size_t start = 0;
  while (start < listing.size()) {
    size_t end = listing.find(" | ", start);
    if (end == std::string::npos) end = listing.size();
    std::istringstream entry(listing.substr(start, end - start));
    Shown s;
    std::string size;
    if (entry >> s.file >> s.x >> s.y >> size >> s.alpha) {
      const size_t by = size.find('x');
      s.width = std::stof(size.substr(0, by));
      s.height = std::stof(size.substr(by + 1));
      out.push_back(s);
    }
    start = end + 3;
  }
  return out;
}

inline std::vector<Shown> imagesNamed(HeadlessGame& game, const std::string& file) {
  std::vector<Shown> out;
  for (const Shown& s : shownImages(game))
    if (s.file == file) out.push_back(s);
  return out;
}

// The image at (x, y) drawn last (the topmost) among those of the given files' family, or "".
inline std::string imageAt(HeadlessGame& game, float x, float y, const std::string& prefix) {
  std::string found;
  for (const Shown& s : shownImages(game))
    if (s.x == x && s.y == y && s.file.rfind(prefix, 0) == 0) found = s.file;
  return found;
}

struct ShownText {
  std::string text;
  float x = 0, y = 0;
};
// The runner's "texts": "\"17,500\" 415 70 | \"2nd Place Payout:\" 114 126 | ...".
inline std::vector<ShownText> shownTexts(HeadlessGame& game) {
  std::vector<ShownText> out;
  const std::string listing = game.run("texts");
  size_t at = 0;
  while ((at = listing.find('"', at)) != std::string::npos) {
    const size_t close = listing.find("\" ", at + 1);
    if (close == std::string::npos) break;
    ShownText t;
    t.text = listing.substr(at + 1, close - at - 1);
    std::istringstream position(listing.substr(close + 2));
    position >> t.x >> t.y;
    out.push_back(t);
    at = listing.find(" | ", close);
    if (at == std::string::npos) break;
  }
  return out;
}

// Whether the runner's "texts" lists `text` (as printed, in quotes) at (x, y).
inline bool showsText(HeadlessGame& game, const std::string& text, const std::string& at) {
  const std::string listing = " | " + game.run("texts") + " | ";
  return listing.find(" | \"" + text + "\" " + at + " | ") != std::string::npos;
}
inline bool showsTextAnywhere(HeadlessGame& game, const std::string& text) {
  return game.run("texts").find("\"" + text + "\"") != std::string::npos;
}

}  // namespace dh::testing

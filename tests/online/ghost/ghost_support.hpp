#pragma once
// Helpers of the ghost race tests: setting up a ghost race in the headless game, and reading
// where the cars are in the world from the display tree (the car sprites sit at their bodies'
// positions in the world group, which the camera moves).
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/display/node.hpp"
#include "platform/display/stage.hpp"
#include "tests/support/headless_game.hpp"

namespace dh::ghosttest {

struct Pose {
  double x = 0;
  double y = 0;
  double rotation = 0;
  bool visible = false;
};

struct CarPoses {
  std::optional<Pose> player;  // "myCar"
  std::optional<Pose> ghost;   // "opCar"
};

inline const Group* newestWorld(const Group& group) {
  const Group* found = group.name == "world" ? &group : nullptr;
  for (const auto& child : group.children()) {
    if (const auto* g = dynamic_cast<const Group*>(child.get())) {
      if (const Group* inner = newestWorld(*g)) found = inner;
    }
  }
  return found;
}

inline CarPoses carPoses(testing::HeadlessGame& game) {
  CarPoses poses;
  const Group* world = newestWorld(game.platform().stage.root());
  if (!world) return poses;
  for (const auto& child : world->children()) {
    const Pose p{child->x, child->y, child->rotation, child->effectivelyVisible()};
    if (child->name == "myCar") poses.player = p;
    if (child->name == "opCar") poses.ghost = p;
  }
  return poses;
}

inline std::string readFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The profile and globals of a ghost race on `track`, with the adverts off.
inline void ghostRaceSettings(testing::HeadlessGame& game, int track, bool create) {
  game.run("set ShowAds boolean false");
  game.run("set TrackID number " + std::to_string(track));
  game.run("set MultiCar number 1");
  game.run("set MultiCarType number 4");
  game.ctx().globals.CreateRace = create;
}

// Runs frames until the ghost race is left; false when it is still on after `seconds`.
// Runs the race until it has left "game2", looking every 100 ms: the interlude after it may go
// on to the results within half a second.
inline bool raceUntilLeft(testing::HeadlessGame& game, int seconds) {
  for (int step = 0; step < seconds * 10; ++step) {
    game.wait(100);
    if (game.scene() != "game2") return true;
  }
  return false;
}

inline std::string textOf(const std::string& answer) {
  const auto open = answer.find('"');
  return open == std::string::npos ? answer : answer.substr(open + 1, answer.rfind('"') - open - 1);
}

}  // namespace dh::ghosttest

// The same race inputs driven again by every build: `make` drives races as the game does (the
// autopilot at the wheel, pauses, a moving ghost in the ghost races) and writes each race's
// setup and inputs, with the hashes of the player's car after every step of that drive; `drive`
// drives the written inputs again through redrive(), as the service does, and writes the same
// hashes. The desktop build and the browser build (under node) each run `drive`; agree.sh
// compares every step.
//   race_agreement make CASES EXPECTED
//   race_agreement drive CASES OUT
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "formats/race_inputs.hpp"
#include "race/engine/redrive.hpp"
#include "tests/race/ghost_runner.hpp"
#include "tests/race/race_runner.hpp"

namespace {

using namespace dh::race;
using namespace dh::race::testing;

struct Case {
  int track = 1, classIndex = 4, car = 3, slot = 1, laps = 3;
  std::uint32_t seed = 1;
  bool ghost = false;
  double lane = 0.42;
};

RaceSetup setupOf(const Case& c) {
  if (c.ghost) return ghostRaceSetup(c.track, carClassByIndex(c.classIndex), c.car, c.slot, c.laps);
  RaceSetup s;
  s.track = c.track;
  s.laps = c.laps;
  s.carClass = &carClassByIndex(c.classIndex);
  s.seed = c.seed;
  drawField(s, c.car);
  return s;
}

// One line of hashes: after each step, the hash of every step so far (FNV-1a of the pose's bits).
std::string hashLine(const std::vector<CarPose>& poses) {
  std::uint64_t h = 14695981039346656037ull;
  std::ostringstream out;
  for (const CarPose& p : poses) {
    for (const double d : {p.at.x, p.at.y, p.rotation}) {
      std::uint64_t bits;
      std::memcpy(&bits, &d, sizeof bits);
      for (int i = 0; i < 8; ++i) h = (h ^ ((bits >> (8 * i)) & 0xFF)) * 1099511628211ull;
    }
    out << ' ' << std::hex << h;
  }
  return out.str();
}

std::string describe(const Case& c) {
  std::ostringstream out;
  out << c.track << ' ' << c.classIndex << ' ' << c.car << ' ' << c.slot << ' ' << c.laps << ' ' << c.seed
      << ' ' << c.ghost << ' ' << c.lane;
  return out.str();
}

// Every track and class, three lines (the outer wall, the island, the middle), races with the
// computer drivers (some paused) and ghost races from both start slots against a moving ghost.
std::vector<Case> allCases() {
  std::vector<Case> out;
  std::uint32_t seed = 1;
  for (int track = 1; track <= 10; ++track) {
    for (int cls = 1; cls <= 4; ++cls) {
      for (const double lane : {1.0, 0.0, 0.42}) {
        Case c{track, cls, 1 + (track + cls) % 12, 1, 3, seed++, false, lane};
        out.push_back(c);
        c.ghost = true;
        c.slot = 1 + (track + cls) % 2;
        out.push_back(c);
      }
    }
  }
  return out;
}

// Drives a case as the game would; the pauses of a race with the computer drivers fall at three
// moments of it.
std::pair<RaceSetup, std::pair<std::vector<CarPose>, dh::format::RaceInputs>> driveAsTheGame(const Case& c) {
  const RaceSetup setup = setupOf(c);
  if (c.ghost) {
    const auto ghostPath = pathAfterGreen(driveGhostRace(setup, 1.0 - c.lane, {}));
    auto run = driveGhostRace(setup, c.lane, ghostPath);
    return {setup, {run.poses, run.inputs}};
  }
  RunOptions o;
  o.track = c.track;
  o.laps = c.laps;
  o.carClass = setup.carClass;
  o.playerCar = c.car;
  o.seed = c.seed;
  o.lane = c.lane;
  o.reach = c.lane > 0.7 ? 0.4 : 1;
  RaceRunner runner(o);
  std::vector<CarPose> poses;
  runner.runThrough({200 + static_cast<int>(c.seed % 97), 600, 1100}, 30, [&poses](RaceWorld& w) {
    poses.push_back({w.position(w.player()), w.heading(w.player())});
  });
  return {setup, {poses, runner.world().inputs()}};
}

int make(const char* casesFile, const char* expectedFile) {
  std::ofstream cases(casesFile), expected(expectedFile);
  for (const Case& c : allCases()) {
    const auto [setup, run] = driveAsTheGame(c);
    cases << describe(c) << '\n' << dh::format::encodeRaceInputs(run.second) << '\n';
    expected << describe(c) << hashLine(run.first) << '\n';
  }
  return cases && expected ? 0 : 1;
}

int drive(const char* casesFile, const char* outFile) {
  std::ifstream cases(casesFile);
  std::ofstream out(outFile);
  std::string line, inputs;
  while (std::getline(cases, line) && std::getline(cases, inputs)) {
    Case c;
    std::istringstream words(line);
    words >> c.track >> c.classIndex >> c.car >> c.slot >> c.laps >> c.seed >> c.ghost >> c.lane;
    const auto decoded = dh::format::decodeRaceInputs(inputs, 30 * 600);
    if (!decoded.ok()) {
      std::cerr << line << ": " << dh::format::describe(decoded.error) << '\n';
      return 1;
    }
    out << line << hashLine(redrive(setupOf(c), decoded.inputs).poses) << '\n';
  }
  return out ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc == 4 ? argv[1] : "";
  if (mode == "make") return make(argv[2], argv[3]);
  if (mode == "drive") return drive(argv[2], argv[3]);
  std::cerr << "usage: race_agreement make CASES EXPECTED | drive CASES OUT\n";
  return 2;
}

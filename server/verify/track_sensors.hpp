#pragma once
// The sensors a replayed path is counted on, as the race lays them out (race/data): the line
// and the seven checkpoints, and the racing-line triggers that tell a straight from a bend;
// when a car's body first touches one along a stretch; and, for each square of a coarse grid,
// which of them a stretch starting there can reach at all, so a sample tests only those few.
// Worked out once for each track and class, shared by every upload (and thread) after that.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "race/data/track_data.hpp"
#include "server/verify/car_limits.hpp"

namespace dh::server {

// A sensor rectangle with its axes worked out once.
struct Sensor {
  trackdata::SensorRect rect;
  double c = 1, s = 0;  // cosine and sine of its rotation
  double radius = 0;    // half its diagonal
};

// The heading of a stretch's car (degrees), its cosine and sine worked out when a sensor is
// near enough to need them.
class Heading {
 public:
  explicit Heading(double degrees) : degrees_(degrees) {}
  double c() {
    make();
    return c_;
  }
  double s() {
    make();
    return s_;
  }

 private:
  void make();
  double degrees_;
  bool made_ = false;
  double c_ = 1, s_ = 0;
};

// Parameter in [0, 1] where the segment from a to b first comes within reach of the sensor (its
// box grown by the car's body along each of its sides: the body touches it there), or nullopt
// when it never does. `stretch` is the segment's length.
std::optional<double> entryAlong(const Sensor& sensor, double ax, double ay, double bx, double by,
                                 double stretch, const CarLimits& car, Heading& heading);

// Which of a set of sensors a stretch can reach, by the square of a grid its start lies in.
class NearSensors {
 public:
  NearSensors(const std::vector<Sensor>& sensors, const CarLimits& car);
  // The sensors a stretch from (x, y) of at most `longest()` may reach; nullptr where the grid
  // cannot tell (outside it): then any may.
  const std::vector<std::uint8_t>* at(double x, double y) const;
  double longest() const { return longest_; }

 private:
  static constexpr double kSquare = 64;
  static constexpr int kColumns = static_cast<int>(trackdata::kWorldWidth / kSquare) + 1;
  static constexpr int kRows = static_cast<int>(trackdata::kWorldHeight / kSquare) + 1;
  double longest_ = 0;
  std::vector<std::vector<std::uint8_t>> near_;  // by square
};

struct TrackSensors {
  std::vector<Sensor> lap;       // 0 is the start/finish line, 1 to 7 the checkpoints
  std::vector<Sensor> triggers;  // the racing lines' triggers, both lines, starts included
  std::vector<bool> onStraight;  // by trigger: what touching it tells the engine
  NearSensors nearLap, nearTriggers;
};

// Precondition: trackdata::isTrack(track), carType 1 to 4.
const TrackSensors& trackSensors(int track, int carType);

}  // namespace dh::server

#include "tests/server/support/race_maker.hpp"

#include <cmath>
#include <numbers>

#include "online/format/base64.hpp"
#include "online/format/numbers.hpp"
#include "race/data/track_data.hpp"

namespace dh::test {
namespace {

struct Point {
  double x, y;
};

}  // namespace

MadeRace makeRace(const RaceRoute& route) {
  const auto line = trackdata::startFinishRect(route.track);
  const auto checkpoints = trackdata::checkpointRects(route.track);
  const auto slot = trackdata::ghostSlots(route.track)[route.slot - 1];

  // The way points: the line, then each lap the seven checkpoints and the line again; a little
  // more after the finish, since the game records on for three seconds.
  std::vector<Point> way{{slot.x, slot.y}, {line.x, line.y}};
  for (int lap = 0; lap < route.laps; ++lap) {
    for (int k = 0; k < 7; ++k) {
      const auto& c = checkpoints[k];
      if (k + 1 == route.skipCheckpoint) {
        // Pass beside the checkpoint, clear of its ends: it is then not crossed.
        const bool across = c.rotation == 90;  // a line across a straight runs along y
        way.push_back(across ? Point{c.x, c.y + (c.y < 500 ? 250.0 : -250.0)}
                             : Point{c.x + (c.x < 1000 ? 250.0 : -250.0), c.y});
        continue;
      }
      way.push_back({c.x, c.y});
    }
    way.push_back({line.x, line.y});
  }
  // Path lengths: the race time runs from the first touch of the line to the finishing touch,
  // which lie the same distance before the line's centre, so it is the driven distance between
  // the first and the last visit of the line's centre.
  double raced = 0;
  for (std::size_t i = 2; i < way.size(); ++i)
    raced += std::hypot(way[i].x - way[i - 1].x, way[i].y - way[i - 1].y);
  way.push_back(way[2]);  // on towards checkpoint 1 after the finish

  MadeRace made;
  made.timer = std::round(raced / route.speed * 100) / 100;
  const double step = route.speed / format::kFramesPerSecond;
  std::size_t leg = 0;
  Point at = way[0];
  Point sampled = at;
  double heading = -90;
  const double startToLine = std::hypot(way[1].x - way[0].x, way[1].y - way[0].y);
  const long frames =
      static_cast<long>(std::ceil((startToLine + raced) / step)) + 3 * format::kFramesPerSecond;
  for (long frame = 1; frame <= frames; ++frame) {
    double left = step;
    while (left > 0 && leg + 1 < way.size()) {
      const Point target = way[leg + 1];
      const double dx = target.x - at.x;
      const double dy = target.y - at.y;
      const double distance = std::hypot(dx, dy);
      if (distance <= left) {
        at = target;
        left -= distance;
        ++leg;
        continue;
      }
      at = {at.x + dx / distance * left, at.y + dy / distance * left};
      // Heading 0 points up and grows clockwise; keep it continuous, never reduced to one turn.
      const double wanted = std::atan2(dx, -dy) * 180 / std::numbers::pi;
      heading += std::remainder(wanted - heading, 360.0);
      left = 0;
    }
    if (!format::isSampleFrame(frame)) continue;
    made.recording += format::formatSample({sampled.x - at.x, sampled.y - at.y, heading});
    sampled = at;
    ++made.samples;
  }
  made.recording += format::kRecordingEnd;
  return made;
}

format::Form uploadForm(const std::string& userId, int track, const std::string& recording, double timer,
                        int slot, int car, int carType, int carNumber) {
  return {{"image_file", format::base64Encode(recording)},
          {"image_filename", "data.txt"},
          {"game", "Race"},
          {"userid", userId},
          {"track", std::to_string(track)},
          {"numlaps", "10"},
          {"kart", std::to_string(car)},
          {"timer", format::formatNumber(timer)},
          {"startside", slot == 1 ? "2" : "1"},
          {"cartype", std::to_string(carType)},
          {"carnumber", std::to_string(carNumber)}};
}

}  // namespace dh::test

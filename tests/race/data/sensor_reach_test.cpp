// Every lap sensor and every racing-line trigger must reach across the whole lane: a car of
// any class, anywhere on the dirt, hugging either wall, touches it. These tests measure, on the
// solid pieces the race's physics is built from, how much dirt each sensor leaves uncovered at
// each of its two ends, and hold it against the narrowest car.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "race/data/game_counts.hpp"
#include "race/data/track_data.hpp"
#include "race/rules/car_classes.hpp"

namespace td = dh::trackdata;

namespace {

constexpr double kNoHit = std::numeric_limits<double>::infinity();

double narrowestCarWidth() {
  double narrowest = kNoHit;
  for (const dh::race::CarClass& c : dh::race::kCarClasses) {
    double lo = kNoHit, hi = -kNoHit;
    for (const dh::race::CarPoint& p : c.polygon) {
      lo = std::min(lo, p.x);
      hi = std::max(hi, p.x);
    }
    narrowest = std::min(narrowest, hi - lo);
  }
  return narrowest;
}

struct Ray {
  double x, y;    // world coordinates
  double dx, dy;  // unit direction
};

// Distance along the ray to where it enters one convex solid piece (0 when it starts inside),
// or kNoHit. Clips the ray by each edge's half-plane, whichever way the piece winds.
double entryDistance(const td::Piece& piece, const Ray& r) {
  const double px = r.x - td::kWorldWidth / 2, py = r.y - td::kWorldHeight / 2;
  double area = 0;
  for (int i = 0; i < piece.count; ++i) {
    const int j = (i + 1) % piece.count;
    area += piece.xy[2 * i] * piece.xy[2 * j + 1] - piece.xy[2 * j] * piece.xy[2 * i + 1];
  }
  const double wind = area > 0 ? 1 : -1;
  double enter = 0, leave = kNoHit;
  for (int i = 0; i < piece.count; ++i) {
    const int j = (i + 1) % piece.count;
    const double ax = piece.xy[2 * i], ay = piece.xy[2 * i + 1];
    const double ex = piece.xy[2 * j] - ax, ey = piece.xy[2 * j + 1] - ay;
    // inside means wind * cross(edge, point - a) >= 0
    const double start = wind * (ex * (py - ay) - ey * (px - ax));
    const double rate = wind * (ex * r.dy - ey * r.dx);
    if (std::abs(rate) < 1e-12) {
      if (start < 0) return kNoHit;
      continue;
    }
    const double t = -start / rate;
    if (rate > 0) {
      enter = std::max(enter, t);
    } else {
      leave = std::min(leave, t);
    }
  }
  return enter <= leave ? enter : kNoHit;
}

double firstSolid(int track, const Ray& r) {
  double best = kNoHit;
  for (const td::Piece& piece : td::geometry(track).pieces) best = std::min(best, entryDistance(piece, r));
  return best;
}

bool insideRing(std::span<const td::Vec2> ring, double x, double y) {
  bool pos = false, neg = false;
  for (std::size_t i = 0; i < ring.size(); ++i) {
    const td::Vec2& a = ring[i];
    const td::Vec2& b = ring[(i + 1) % ring.size()];
    const double c = (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
    if (c > 1e-9) pos = true;
    if (c < -1e-9) neg = true;
  }
  return !(pos && neg);
}

struct NamedSensor {
  std::string name;
  td::SensorRect rect;
};

std::vector<NamedSensor> sensorsOf(int track) {
  std::vector<NamedSensor> out{{"start/finish line", td::startFinishRect(track)}};
  const auto checkpoints = td::checkpointRects(track);
  for (int k = 1; k <= 7; ++k) out.push_back({"checkpoint " + std::to_string(k), checkpoints[k - 1]});
  for (int line = 1; line <= 2; ++line) {
    for (int point = 1; point <= 6; ++point) {
      out.push_back({"line " + std::to_string(line) + " point " + std::to_string(point),
                     td::pointTriggerRect(track, line, point, false)});
    }
    for (int point = 1; point <= 2; ++point) {
      out.push_back({"line " + std::to_string(line) + " start point " + std::to_string(point),
                     td::pointTriggerRect(track, line, point, true)});
    }
  }
  return out;
}

// What one end of a sensor leaves uncovered, and what lies beyond that dirt.
struct EndReach {
  double uncovered = 0;
  bool island = false;  // the solid past this end is the infield (else the outer wall)
};

// Both ends of a sensor's long axis, measured from its centre.
std::array<EndReach, 2> measure(int track, const td::SensorRect& s) {
  const double half = std::max(s.width, s.height) / 2;
  const double a = s.rotation * std::numbers::pi / 180 + (s.height > s.width ? std::numbers::pi / 2 : 0);
  std::array<EndReach, 2> ends{};
  for (int e = 0; e < 2; ++e) {
    const double sign = e == 0 ? 1 : -1;
    const Ray r{s.x, s.y, sign * std::cos(a), sign * std::sin(a)};
    const double t = firstSolid(track, r);
    ends[e].uncovered = std::max(0.0, t - half);
    ends[e].island = insideRing(td::geometry(track).island, r.x + r.dx * (t + 1), r.y + r.dy * (t + 1));
  }
  return ends;
}

}  // namespace

TEST(SensorReach, EverySensorCoversTheLaneFromTheIslandToTheOuterWall) {
  // A car crossing the sensor's line does so with its centre on the line, and its section
  // along the line there is at least its width: if the dirt left past an end is narrower than
  // that, the car cannot pass beside the sensor. Half the narrowest car keeps a margin.
  const double allowed = narrowestCarWidth() / 2;
  ASSERT_GT(allowed, 0);
  for (int track = 1; track <= dh::kTracks; ++track) {
    double worst = 0;
    for (const NamedSensor& s : sensorsOf(track)) {
      SCOPED_TRACE("track " + std::to_string(track) + " " + s.name);
      ASSERT_GT(firstSolid(track, {s.rect.x, s.rect.y, 1, 0}), 0) << "centre on the dirt";
      const auto ends = measure(track, s.rect);
      EXPECT_NE(ends[0].island, ends[1].island) << "one end in the island, the other in the outer wall";
      for (const EndReach& end : ends) {
        EXPECT_LT(end.uncovered, allowed) << (end.island ? "island" : "outer wall") << " end";
        worst = std::max(worst, end.uncovered);
      }
    }
    RecordProperty("worst_uncovered_track" + std::to_string(track), std::to_string(worst));
  }
}

TEST(SensorReach, TheMeasureSeesDirtLeftBesideAShortSensor) {
  // the same measure on sensors that do not reach: a checkpoint across track 1's left end made
  // shorter leaves dirt at the island, slid toward the island too at the wall, a stub at both
  struct Case {
    const char* what;
    double shift;   // along the sensor's axis
    double length;  // of the sensor
  };
  const td::SensorRect cp2 = td::checkpointRects(1)[1];  // across the left end
  const auto base = measure(1, cp2);
  ASSERT_EQ(base[0].uncovered, 0);
  ASSERT_EQ(base[1].uncovered, 0);
  for (const Case& c : {Case{"half as long", 0, 150}, Case{"half as long, slid inward", 70, 150},
                        Case{"a stub in the lane", 0, 20}}) {
    td::SensorRect moved = cp2;
    moved.x += c.shift;
    moved.width = c.length;
    const auto ends = measure(1, moved);
    EXPECT_GT(std::max(ends[0].uncovered, ends[1].uncovered), narrowestCarWidth()) << c.what;
  }
}

TEST(SensorReach, ThePiecesAreTheRingsTheArtIsDrawnFrom) {
  // the art and the autopilot read the island and outer rings, the physics the pieces: a point
  // is solid for the one exactly when it is off the dirt for the other
  for (int track = 1; track <= dh::kTracks; ++track) {
    const td::TrackGeometry& g = td::geometry(track);
    int disagree = 0;
    for (double x = 2.5; x < td::kWorldWidth; x += 10) {
      for (double y = 2.5; y < td::kWorldHeight; y += 10) {
        const bool dirt = insideRing(g.outer, x, y) && !insideRing(g.island, x, y);
        const bool solid = firstSolid(track, {x, y, 1, 0}) == 0;
        if (dirt == solid) ++disagree;
      }
    }
    EXPECT_EQ(disagree, 0) << "track " << track;
  }
}

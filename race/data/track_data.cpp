/*
 * Turns the constant track tables into solid fixtures, lists of rows, sensor rectangles and start
 * slots. The static_asserts stop the build when the tables break a rule the functions rely on, so
 * nothing checks those rules again at run time. Track, line and point numbers start at 1 and
 * become array indices by subtracting 1. Lookups by name answer an unknown name with an empty
 * list, while geometry() and paths() index directly and need a track that isTrack() accepts.
 */
#include "race/data/track_data.hpp"

#include <charconv>

#include "race/data/game_counts.hpp"
#include "race/data/outline_table.hpp"
#include "race/data/paths_table.hpp"

namespace dh::trackdata {
namespace {

constexpr const auto& kGeometry = generated::geometry;

// A Piece has room for 16 numbers, which is 8 x, y pairs, and the OutlineTable constructor reads
// count * 2 of them. A count above 8 would read past the array, and fewer than 3 vertices enclose
// no area.
constexpr bool piecesValid() {
  for (const auto& track : kGeometry) {
    for (const auto& piece : track.pieces) {
      if (piece.count < 3 || piece.count > 8) return false;
    }
  }
  return true;
}

constexpr bool rotationsValid() {
  for (const auto& p : generated::paths) {
    for (const auto& c : p.checkPoints) {
      if (c.rotation != 0 && c.rotation != 90) return false;
    }
    for (const auto& line : p.checks) {
      for (const auto& c : line) {
        if (c.rotation != 0 && c.rotation != 90) return false;
      }
    }
    // points 3 and 6 begin the straights, the others are corners
    for (const auto& line : p.checks) {
      for (int i = 0; i < kLinePoints; ++i) {
        if (line[i].onStraight != (i == 2 || i == 5)) return false;
      }
    }
  }
  return true;
}

static_assert(generated::geometry.size() == kTracks && generated::paths.size() == kTracks,
              "kTracks (race/data/game_counts.hpp) and the track tables differ: give the track its shape "
              "in tools/tracks/design_tracks.py (SHAPES) and run it into race/data/");
static_assert(piecesValid(), "every solid piece is a polygon of 3 to 8 vertices");
static_assert(rotationsValid(),
              "sensors lie across (0) or along (90) the track; points 3 and 6 begin straights");
static_assert(kGeometry[0].pieces[0].count == 8 && kGeometry[0].pieces[0].xy[0] == 513.333374023438 &&
                  kGeometry[0].pieces[0].xy[15] == 15.5555419921875,
              "the first piece of track 1 is the measured one");
static_assert(generated::paths[0].checkPoints[0].x == 650 && generated::paths[0].checkPoints[5].x == 1630);

const std::vector<Fixture> kNoFixtures;

// The name must be exactly one character longer than the prefix, so "PointsStart1" does not match
// "Points". "Points2" gives 1, "Points3" gives -1.
int listIndex(std::string_view name, std::string_view prefix) {
  if (name.size() != prefix.size() + 1 || name.substr(0, prefix.size()) != prefix) return -1;
  const char c = name.back();
  return c == '1' ? 0 : c == '2' ? 1 : -1;
}

}  // namespace

bool isTrack(int track) {
  return track >= 1 && track <= kTracks;
}

// Index t holds track t + 1. A piece of 4 vertices becomes 8 scaled numbers, and the other fixture
// fields keep their defaults.
OutlineTable::OutlineTable(double scale) : scale_(scale), tracks_(kTracks) {
  for (int t = 0; t < kTracks; ++t) {
    for (const Piece& piece : kGeometry[t].pieces) {
      Fixture f;
      f.shape.reserve(static_cast<std::size_t>(piece.count) * 2);
      for (int i = 0; i < piece.count * 2; ++i) f.shape.push_back(piece.xy[i] * scale);
      tracks_[t].push_back(std::move(f));
    }
  }
}

const std::vector<Fixture>& OutlineTable::get(std::string_view name) const {
  constexpr std::string_view prefix = "track";
  if (name.substr(0, prefix.size()) != prefix) return kNoFixtures;
  const std::string_view digits = name.substr(prefix.size());
  int n = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
  // The whole rest of the name must be a number without a leading zero: "track10" gives
  // tracks_[9], while "track07", "track1x" and "track11" give the empty list. The test for empty
  // digits has to come before digits[0] is read.
  if (ec != std::errc{} || end != digits.data() + digits.size() || digits.empty() || digits[0] == '0' ||
      !isTrack(n)) {
    return kNoFixtures;
  }
  return tracks_[n - 1];
}

OutlineTable buildTracks(double scale) {
  return OutlineTable(scale);
}

const TrackGeometry& geometry(int track) {
  return generated::geometry[track - 1];
}

const TrackPaths& paths(int track) {
  return generated::paths[track - 1];
}

std::vector<std::vector<double>> getData(int track, std::string_view listName) {
  std::vector<std::vector<double>> rows;
  // Must come before paths(), which does no range check of its own.
  if (!isTrack(track)) return rows;
  const TrackPaths& p = paths(track);
  if (listName == "CheckPoints") {
    for (const auto& c : p.checkPoints) rows.push_back({c.x, c.y, c.rotation});
  } else if (int l = listIndex(listName, "Points"); l >= 0) {
    for (const auto& c : p.points[l]) rows.push_back({c.x, c.y});
  } else if (int l = listIndex(listName, "PointsStart"); l >= 0) {
    for (const auto& c : p.pointsStart[l]) rows.push_back({c.x, c.y});
  } else if (int l = listIndex(listName, "Checks"); l >= 0) {
    for (const auto& c : p.checks[l]) rows.push_back({c.x, c.y, c.rotation, c.onStraight ? 1.0 : 0.0});
  } else if (int l = listIndex(listName, "ChecksStart"); l >= 0) {
    for (const auto& c : p.checksStart[l]) rows.push_back({c.x, c.y, c.rotation, c.onStraight ? 1.0 : 0.0});
  }
  return rows;
}

SensorRect startFinishRect(int track) {
  return {1000, track == 6 ? 200.0 : 225.0, 15, 250, 0};
}

std::array<SensorRect, kCheckpointCount> checkpointRects(int track) {
  std::array<SensorRect, kCheckpointCount> out{};
  const TrackPaths& p = paths(track);
  for (int i = 0; i < kCheckpointCount; ++i) {
    out[i] = {p.checkPoints[i].x, p.checkPoints[i].y, kSensorLength, kSensorThickness,
              p.checkPoints[i].rotation};
  }
  return out;
}

SensorRect pointTriggerRect(int track, int line, int point, bool start) {
  const TrackPaths& p = paths(track);
  const PointRow& target = start ? p.pointsStart[line - 1][point - 1] : p.points[line - 1][point - 1];
  const CheckRow& trigger = start ? p.checksStart[line - 1][point - 1] : p.checks[line - 1][point - 1];
  return {target.x + trigger.x, target.y + trigger.y, kSensorLength, kSensorThickness, trigger.rotation};
}

std::array<GridSlot, kGridSlots> gridSlots(int track) {
  // Slots lie 40 apart down the screen: y 160 to 280, or 140 to 260 on track 6, within the height
  // of the start/finish sensor.
  const double top = track == 6 ? 140 : 160;
  return {{{1200, top, 270}, {1200, top + 40, 270}, {1200, top + 80, 270}, {1200, top + 120, 270}}};
}

std::array<GridSlot, kGhostSlots> ghostSlots(int track) {
  const double top = track == 6 ? 160 : 185;
  return {{{1200, top, -90}, {1200, top + 80, -90}}};
}

}  // namespace dh::trackdata

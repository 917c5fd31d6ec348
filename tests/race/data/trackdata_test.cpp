/*
 * Checks the track tables and shapes against known numbers and against each other. Rows fetched by
 * track number and list name, and fixtures fetched by outline name, are compared with literal
 * values, and bad numbers or names must give empty results. The placement test joins two sources:
 * it takes grid slots and sensor centres in world coordinates and asks insideSolid whether the
 * track's solid pieces cover them. The tests pass no state to one another, so they can run in any
 * order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "race/data/game_counts.hpp"
#include "race/data/track_data.hpp"

namespace td = dh::trackdata;

namespace {

using Rows = std::vector<std::vector<double>>;

// True when world point (x, y) lies strictly inside one of the track's solid pieces.
bool insideSolid(int track, double x, double y) {
  // Pieces are stored around the world's centre, so the point is moved into their coordinates
  // first: world (1200, 160) becomes (200, -340).
  const double px = x - 1000, py = y - 500;
  for (const td::Piece& piece : td::geometry(track).pieces) {
    // The cross product's sign tells which side of an edge the point is on. Noting both signs,
    // rather than expecting one, makes the test work whichever way a piece winds, but it holds
    // only for convex pieces.
    bool pos = false, neg = false;
    for (int i = 0; i < piece.count; ++i) {
      const int j = (i + 1) % piece.count;
      const double ax = piece.xy[2 * i], ay = piece.xy[2 * i + 1];
      const double bx = piece.xy[2 * j], by = piece.xy[2 * j + 1];
      const double c = (bx - ax) * (py - ay) - (by - ay) * (px - ax);
      // Products within 1e-9 of zero set neither flag, so rounding on an edge's line cannot rule a
      // piece out; a point on the edge itself counts as inside.
      if (c > 1e-9) pos = true;
      if (c < -1e-9) neg = true;
    }
    if (!(pos && neg)) return true;
  }
  return false;
}

}  // namespace

TEST(TrackData, TracksOneAndEightHaveTheMeasuredLists) {
  struct Case {
    const char* list;
    std::size_t row;
    std::vector<double> expected;
  };
  const std::vector<Case> cases = {
      {"CheckPoints", 0, {650, 230, 90}},   {"CheckPoints", 1, {420, 500, 0}},
      {"CheckPoints", 6, {1400, 230, 90}},  {"Points1", 0, {1200, 820}},
      {"Points1", 2, {1360, 360}},          {"Points2", 3, {750, 180}},
      {"Points2", 5, {690, 720}},           {"Checks1", 1, {80, 40, 0, 0}},
      {"Checks1", 2, {80, -80, 90, 1}},     {"Checks2", 2, {80, 0, 90, 1}},
      {"Checks2", 5, {-80, 40, 90, 1}},     {"PointsStart1", 1, {1572, 517}},
      {"PointsStart2", 0, {1420, 807}},     {"PointsStart2", 1, {1661, 520}},
      {"ChecksStart1", 0, {-40, 0, 90, 0}}, {"ChecksStart2", 1, {0, 40, 0, 0}},
  };
  // Both tracks are held to the same expected rows, which is why the test of differing lines
  // leaves this pair out.
  for (int track : {1, 8}) {
    for (const Case& c : cases) {
      const Rows rows = td::getData(track, c.list);
      // Stops the test before a short list could be indexed past its end.
      ASSERT_GT(rows.size(), c.row) << c.list;
      // Whole rows are compared, so a missing or extra number fails as well as a changed one.
      EXPECT_EQ(rows[c.row], c.expected) << "track " << track << " " << c.list << " row " << c.row;
    }
  }
  EXPECT_EQ(td::getData(1, "CheckPoints").size(), 7u);
  EXPECT_EQ(td::getData(1, "Points1").size(), 6u);
  EXPECT_EQ(td::getData(1, "ChecksStart2").size(), 2u);
}

TEST(TrackData, EveryTrackHasEveryListAndUnknownOnesAreEmpty) {
  const std::vector<std::pair<const char*, std::size_t>> lists = {
      {"CheckPoints", 7},  {"Points1", 6},      {"Points2", 6},      {"Checks1", 6},     {"Checks2", 6},
      {"PointsStart1", 2}, {"PointsStart2", 2}, {"ChecksStart1", 2}, {"ChecksStart2", 2}};
  for (int track = 1; track <= dh::kTracks; ++track) {
    for (const auto& [name, size] : lists) EXPECT_EQ(td::getData(track, name).size(), size) << track << name;
  }
  for (int track : {0, -1, dh::kTracks + 1, 99}) EXPECT_TRUE(td::getData(track, "CheckPoints").empty());
  // Names must match exactly: a change of case, a cut-off name or an added digit finds nothing.
  for (const char* name : {"Points3", "points1", "Points", "CheckPoint", "", "Checks12"}) {
    EXPECT_TRUE(td::getData(1, name).empty()) << name;
  }
}

TEST(TrackData, GetDataReturnsAFreshList) {
  Rows rows = td::getData(1, "Points1");
  // Spoils the returned rows in two ways, by value and by size; the next call must still give
  // 1200.
  rows[0][0] = -1;
  rows.clear();
  EXPECT_EQ(td::getData(1, "Points1")[0][0], 1200);
}

TEST(TrackData, OtherTracksHaveTheirOwnLines) {
  for (int a = 1; a <= dh::kTracks; ++a) {
    for (int b = a + 1; b <= dh::kTracks; ++b) {
      if (a == 1 && b == 8) continue;
      EXPECT_NE(td::getData(a, "Points1"), td::getData(b, "Points1")) << a << " and " << b;
    }
  }
}

TEST(OutlineTable, FirstFixtureOfTrackOneAsStored) {
  const td::OutlineTable table = td::buildTracks(1);
  const std::vector<td::Fixture>& fixtures = table.get("track1");
  ASSERT_GE(fixtures.size(), 6u);
  // Eight corners as x, y pairs, compared for exact equality, so rounding the stored numbers would
  // fail here.
  const std::vector<double> expected = {
      513.333374023438,  71.1111145019531,  482.222290039062,  117.777770996094,
      342.222290039062,  182.222229003906,  -404.444458007812, -155.555603027344,
      -333.333312988281, -182.222229003906, 355.555541992188,  -182.222229003906,
      524.444458007812,  -35.5555419921875, 531.111206054688,  15.5555419921875};
  EXPECT_EQ(fixtures[0].shape, expected);
  EXPECT_EQ(fixtures[0].id, "");
  EXPECT_EQ(fixtures[0].density, 2);
  // Exact comparison with a double: a friction held as a float would not equal 0.1.
  EXPECT_EQ(fixtures[0].friction, 0.1);
  EXPECT_EQ(fixtures[0].bounce, 0);
  EXPECT_EQ(fixtures[0].categoryBits, 1u);
  EXPECT_EQ(fixtures[0].maskBits, 65535u);

  // the first six fixtures are the infield island
  double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
  for (std::size_t f = 0; f < 6; ++f) {
    // Steps by two because x and y alternate in the flat list.
    for (std::size_t i = 0; i < fixtures[f].shape.size(); i += 2) {
      minX = std::min(minX, fixtures[f].shape[i]);
      maxX = std::max(maxX, fixtures[f].shape[i]);
      minY = std::min(minY, fixtures[f].shape[i + 1]);
      maxY = std::max(maxY, fixtures[f].shape[i + 1]);
    }
  }
  EXPECT_NEAR(minX, -489, 0.5);
  EXPECT_NEAR(maxX, 531, 0.5);
  EXPECT_NEAR(minY, -182, 0.5);
  EXPECT_NEAR(maxY, 182, 0.5);
}

TEST(OutlineTable, ScaleMultipliesEveryCoordinate) {
  const td::OutlineTable one = td::buildTracks(1);
  const td::OutlineTable two = td::buildTracks(2);
  for (int track = 1; track <= dh::kTracks; ++track) {
    const auto& a = one.get("track" + std::to_string(track));
    const auto& b = two.get("track" + std::to_string(track));
    ASSERT_EQ(a.size(), b.size());
    ASSERT_FALSE(a.empty());
    for (std::size_t f = 0; f < a.size(); ++f) {
      ASSERT_EQ(a[f].shape.size(), b[f].shape.size());
      // Sixteen numbers are eight corners, the most a fixture may have here.
      EXPECT_LE(a[f].shape.size(), 16u);
      // Exact equality is fair because doubling a binary floating-point number loses no digits; a
      // factor such as 1.1 would need a tolerance.
      for (std::size_t i = 0; i < a[f].shape.size(); ++i) EXPECT_EQ(b[f].shape[i], 2 * a[f].shape[i]);
    }
  }
}

TEST(OutlineTable, UnknownNamesGiveNoFixtures) {
  const td::OutlineTable table = td::buildTracks(1);
  for (const char* name : {"track0", "track11", "track01", "track", "Track1", "track1x", "", "track-1"}) {
    EXPECT_TRUE(table.get(name).empty()) << name;
  }
  // Shows that the two-digit name is found, so the refusal of track11 above is not a refusal of
  // every longer number.
  EXPECT_FALSE(table.get("track10").empty());
}

TEST(TrackGeometry, GridLineAndSensorsLieOnTheRacingSurface) {
  for (int track = 1; track <= dh::kTracks; ++track) {
    for (const td::GridSlot& slot : td::gridSlots(track)) {
      // the whole car (16 wide, 26 long, facing along x) fits
      for (double dx : {-14.0, 14.0}) {
        // Tests four corners one unit beyond the car's half length of 13 and half width of 8. For
        // a slot at (1200, 160) they lie at x 1186 and 1214, y 151 and 169.
        for (double dy : {-9.0, 9.0}) {
          EXPECT_FALSE(insideSolid(track, slot.x + dx, slot.y + dy))
              << "track " << track << " slot y " << slot.y;
        }
      }
    }
    const td::SensorRect line = td::startFinishRect(track);
    // Only the centre has to be on the dirt, here and for the sensors below, since a sensor's ends
    // may reach into the walls.
    EXPECT_FALSE(insideSolid(track, line.x, line.y)) << track;
    for (const td::SensorRect& c : td::checkpointRects(track)) {
      EXPECT_FALSE(insideSolid(track, c.x, c.y))
          << "track " << track << " checkpoint at " << c.x << "," << c.y;
    }
    for (int lineNo = 1; lineNo <= 2; ++lineNo) {
      for (int point = 1; point <= 6; ++point) {
        const td::SensorRect r = td::pointTriggerRect(track, lineNo, point, false);
        EXPECT_FALSE(insideSolid(track, r.x, r.y))
            << "track " << track << " line " << lineNo << " point " << point;
      }
    }
  }
}

TEST(TrackGeometry, StartAndGridOfTrackSixLieHigher) {
  // Smaller y is higher. The line moves up by 25 but the grid slots by 20, so one shared offset
  // for track 6 would break these values.
  EXPECT_EQ(td::startFinishRect(1).y, 225);
  EXPECT_EQ(td::startFinishRect(6).y, 200);
  EXPECT_EQ(td::gridSlots(1)[0].y, 160);
  EXPECT_EQ(td::gridSlots(1)[3].y, 280);
  EXPECT_EQ(td::gridSlots(6)[0].y, 140);
  EXPECT_EQ(td::gridSlots(6)[3].y, 260);
  for (int track = 1; track <= dh::kTracks; ++track) {
    for (const auto& slot : td::gridSlots(track)) {
      EXPECT_EQ(slot.x, 1200);
      EXPECT_EQ(slot.heading, 270);
    }
  }
  EXPECT_EQ(td::ghostSlots(1)[1].y, 265);
  EXPECT_EQ(td::ghostSlots(6)[0].y, 160);
}

TEST(TrackGeometry, TheTenOvalsDiffer) {
  for (int a = 1; a <= dh::kTracks; ++a) {
    for (int b = a + 1; b <= dh::kTracks; ++b) {
      const auto& ga = td::geometry(a);
      const auto& gb = td::geometry(b);
      // Equal ring sizes are needed before corners can be compared, and they keep the index into
      // the second outer ring in range. Island corners are not compared, only their number.
      bool same = ga.island.size() == gb.island.size() && ga.outer.size() == gb.outer.size();
      for (std::size_t i = 0; same && i < ga.outer.size(); ++i) {
        // Corners are paired by index and must differ by a full unit in x or y somewhere, so two
        // outlines that are nearly alike still count as the same.
        same = std::abs(ga.outer[i].x - gb.outer[i].x) < 1 && std::abs(ga.outer[i].y - gb.outer[i].y) < 1;
      }
      EXPECT_FALSE(same) << a << " and " << b;
    }
  }
}

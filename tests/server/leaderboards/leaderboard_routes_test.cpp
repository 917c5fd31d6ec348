// The global leaderboards of the race service: submitting best laps, reading a board with
// ranks and totals, the floor of each track, and the submissions refused.
#include <algorithm>
#include <functional>

#include "formats/race_inputs.hpp"
#include "race/data/game_counts.hpp"
#include "race/data/track_data.hpp"
#include "server/leaderboards/lap_race_check.hpp"
#include "tests/server/leaderboards/leaderboards_fixture.hpp"

namespace dh::test {
namespace {

using LeaderboardsTest = LeaderboardsTestOf<InProcessService>;

TEST_F(LeaderboardsTest, BestLapsRankFastestFirstAndOnlyImprove) {
  const auto ann = player("Ann"), bob = player("Bob"), cy = player("Cy");
  // Four genuine races, fastest first: Bob sets the second, Cy the third, Ann the fourth, then the first.
  const auto order = variantsByLap(3, 4);
  const auto lap = [&](int rank) {
    return std::to_string(lapRace(3, order[static_cast<std::size_t>(rank)]).bestLapMs);
  };
  ASSERT_LT(lapRace(3, order[0]).bestLapMs, lapRace(3, order[3]).bestLapMs) << "the races set different laps";
  EXPECT_EQ(submit(ann.id, 3, order[3]).body, "1,1," + lap(3));
  EXPECT_EQ(submit(bob.id, 3, order[1]).body, "1,2," + lap(1));
  EXPECT_EQ(submit(cy.id, 3, order[2]).body, "2,3," + lap(2));
  // A slower lap keeps the best; a faster one takes its place.
  EXPECT_EQ(submit(bob.id, 3, order[3]).body, "1,3," + lap(1));
  EXPECT_EQ(submit(ann.id, 3, order[0]).body, "1,3," + lap(0));

  const auto read = board(3, cy.id);
  EXPECT_EQ(read.rank, 3);
  EXPECT_EQ(read.total, 3);
  EXPECT_EQ(std::to_string(read.best), lap(2));
  const std::vector<std::string> expected{"1," + lap(0) + ",Ann", "2," + lap(1) + ",Bob",
                                          "3," + lap(2) + ",Cy"};
  EXPECT_EQ(read.rows, expected);
  // The boards are per track: the other nine are empty.
  for (int track : {1, 2, 4, 10}) {
    const auto other = board(track, ann.id);
    EXPECT_EQ(other.total, 0) << track;
    EXPECT_EQ(other.rank, 0) << track;
    EXPECT_TRUE(other.rows.empty()) << track;
  }
  // Equal laps: who set it first ranks first.
  const auto dee = player("Dee");
  EXPECT_EQ(submit(dee.id, 3, order[1]).body, "3,4," + lap(1));
}

TEST_F(LeaderboardsTest, TheRowsAroundAPlayerFollowTheTopRowsOnce) {
  // Fourteen genuine races, sent fastest first: equal laps rank by who sent first.
  const auto order = variantsByLap(5, 14);
  std::vector<SignUp> players;
  for (int i = 0; i < 14; ++i) {
    players.push_back(player("Lapper" + std::to_string(i)));
    ASSERT_EQ(submit(players.back().id, 5, order[static_cast<std::size_t>(i)]).status, 200);
  }
  struct Case {
    int who, top, around;
    std::vector<long> ranks;  // of the rows, in order
  };
  const Case cases[] = {
      {11, 3, 2, {1, 2, 3, 10, 11, 12, 13, 14}},  // the player's row with two each side
      {3, 3, 2, {1, 2, 3, 4, 5, 6}},              // overlapping the top rows, no row twice
      {13, 0, 1, {13, 14}},                       // the last row has no row after it
      {0, 2, 10, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
  };
  for (const auto& c : cases) {
    const auto read = board(5, players[c.who].id, c.top, c.around);
    EXPECT_EQ(read.rank, c.who + 1);
    EXPECT_EQ(read.total, 14);
    std::vector<long> ranks;
    for (const auto& row : read.rows) {
      const auto fields = format::splitit(row, ',');
      ASSERT_EQ(fields.size(), 3u) << row;
      ranks.push_back(std::stol(fields[0]));
      EXPECT_EQ(fields[2], "Lapper" + std::to_string(ranks.back() - 1));
      EXPECT_EQ(std::stol(fields[1]),
                lapRace(5, order[static_cast<std::size_t>(ranks.back() - 1)]).bestLapMs);
    }
    EXPECT_EQ(ranks, c.ranks) << "player " << c.who;
  }
  // Without an identity: only the top rows, and no rank of one's own.
  const auto anonymous = board(5, "", 100, 5);
  EXPECT_EQ(anonymous.rank, 0);
  EXPECT_EQ(anonymous.rows.size(), 14u);
}

TEST_F(LeaderboardsTest, ALapFasterThanTheTrackAllowsIsRefused) {
  const auto ann = player("Ann");
  for (int track = 1; track <= dh::kTracks; ++track) {
    // The floor: the shortest loop through the sensors at the fastest car's top speed.
    const double seconds = server::shortestLapLength(track) / trackdata::kFastestCarTopSpeed;
    ASSERT_NEAR(static_cast<double>(floor(track)), seconds * 1000, 1) << track;
    auto form = genuineLap(ann.id, drivingOf(track, 0), lapRace(track, 0));
    for (auto& field : form)
      if (field.name == "lap") field.value = std::to_string(floor(track) - 1);
    const auto under = client().send(protocol::kSubmitLap, form);
    EXPECT_EQ(under.status, 400) << track;
    EXPECT_NE(under.body.find("lap refused: faster than track " + std::to_string(track)), std::string::npos)
        << under.body;
    EXPECT_EQ(board(track).total, 0) << "a refused lap stores nothing";
    // Every genuine lap lies above the floor and is taken.
    EXPECT_GT(lapRace(track, 0).bestLapMs, floor(track)) << track;
    EXPECT_EQ(submit(ann.id, track, 0).status, 200) << track;
  }
}

void setField(format::Form& form, const std::string& name, const std::string& value) {
  for (auto& field : form)
    if (field.name == name) field.value = value;
}

void dropField(format::Form& form, const std::string& name) {
  std::erase_if(form, [&](const format::FormField& field) { return field.name == name; });
}

// The controls of a race cut off half way: it never finishes.
std::string halfTheRace(const std::string& inputs) {
  auto decoded = format::decodeRaceInputs(inputs, 100000).inputs;
  decoded.steps.resize(decoded.steps.size() / 2);
  return format::encodeRaceInputs(decoded);
}

TEST_F(LeaderboardsTest, BadSubmissionsChangeNothing) {
  const auto ann = player("Ann");
  const auto race = lapRace(2, 0);
  const std::string lap = std::to_string(race.bestLapMs);
  struct Case {
    const char* what;
    std::function<void(format::Form&)> change;
    int status;
    std::string reason;
  };
  const Case cases[] = {
      {"an identity never handed out", [](auto& f) { setField(f, "userid", "4294967297"); }, 403,
       "unknown identity"},
      {"track 11", [](auto& f) { setField(f, "track", "11"); }, 400, "track is out of range"},
      {"track 0", [](auto& f) { setField(f, "track", "0"); }, 400, "track is out of range"},
      {"a lap with decimals", [](auto& f) { setField(f, "lap", "12.5"); }, 400, "lap is not a whole number"},
      {"the no-lap placeholder", [](auto& f) { setField(f, "lap", "600001"); }, 400, "lap is out of range"},
      {"no lap", [](auto& f) { dropField(f, "lap"); }, 400, "missing field lap"},
      {"no identity", [](auto& f) { dropField(f, "userid"); }, 400, "missing field userid"},
      {"a lap sent alone", [](auto& f) { f.resize(3); }, 400,
       "lap refused: " + std::string(server::kLapWithoutRace)},
      {"a race without its controls", [](auto& f) { dropField(f, "inputs"); }, 400, "missing field inputs"},
      {"a lap a millisecond below the drive",
       [&](auto& f) { setField(f, "lap", std::to_string(race.bestLapMs - 1)); }, 400,
       "lap refused: the best lap of the service's drive of the race is "},
      {"a lap above the drive", [&](auto& f) { setField(f, "lap", std::to_string(race.bestLapMs + 500)); },
       400, "lap refused: the best lap of the service's drive of the race is "},
      {"another track's race", [&](auto& f) { setField(f, "track", "4"); }, 400, "lap refused: "},
      {"a better engine claimed", [](auto& f) { setField(f, "engineupgrade", "10"); }, 400,
       "lap refused: the race's controls do not finish the race"},
      {"the race cut off half way", [&](auto& f) { setField(f, "inputs", halfTheRace(race.inputs)); }, 400,
       "lap refused: the race's controls do not finish the race"},
      {"two cars on one slot", [&](auto& f) { setField(f, "grid", "3:1:0:0,4:1:0:0,5:2:0:0"); }, 400,
       "lap refused: grid does not give four cars four slots"},
      {"a grid that is no grid", [](auto& f) { setField(f, "grid", "drawn"); }, 400,
       "lap refused: grid is neither"},
      {"a ghost race on slot 3",
       [](auto& f) {
         setField(f, "grid", "alone");
         setField(f, "startslot", "3");
       },
       400, "lap refused: startslot of a ghost race is 1 or 2"},
      {"an upgrade no game has", [](auto& f) { setField(f, "tyreupgrade", "5"); }, 400,
       "lap refused: an upgrade is 0 or 10"},
  };
  for (const auto& c : cases) {
    auto form = genuineLap(ann.id, drivingOf(2, 0), race);
    c.change(form);
    const auto reply = client().send(protocol::kSubmitLap, form);
    EXPECT_EQ(reply.status, c.status) << c.what << " -> " << reply.body;
    EXPECT_TRUE(reply.body.starts_with("error: " + c.reason)) << c.what << " -> " << reply.body;
    EXPECT_EQ(reply.body.find('\n'), std::string::npos) << c.what << ": one line";
  }
  EXPECT_EQ(board(2).total, 0);
  EXPECT_EQ(board(4).total, 0);
  // The genuine race's lap is taken, as its drive gives it.
  EXPECT_EQ(submit(ann.id, 2, 0).body, "1,1," + lap);
  EXPECT_EQ(client().get("/leaderboards/board.php?track=2").status, 405);
  EXPECT_EQ(client().send(protocol::kBoard, {{"track", "x"}}).status, 400);
}

}  // namespace
}  // namespace dh::test

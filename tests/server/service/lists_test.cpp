// The race list by track and the search by name: order, pages, totals, and one race per
// player and track.
#include <algorithm>

#include "tests/server/support/service_fixture.hpp"

namespace dh::test {
namespace {

using ListsTest = RaceServiceTest;

TEST_F(ListsTest, ElevenRacesPageFastestFirst) {
  // Eleven players, each slower than the one before, uploaded in a shuffled order.
  std::vector<int> order{5, 0, 9, 3, 10, 1, 7, 2, 8, 4, 6};
  for (int rank : order) {
    const auto who = player("Driver" + std::to_string(rank));
    ASSERT_EQ(upload(who, 6, 400 - rank * 10).status, 200);
  }
  std::vector<std::string> names;
  double previous = 0;
  for (int page = 1; page <= 3; ++page) {
    const auto list = raceList(6, page);
    ASSERT_EQ(list.entries.size(), page < 3 ? 5u : 1u) << page;
    for (const auto& entry : list.entries) {
      EXPECT_EQ(entry.total, "11");
      EXPECT_EQ(entry.track, "6");
      const double time = std::stod(entry.text);
      EXPECT_GE(time, previous);
      previous = time;
      names.push_back(entry.userName);
    }
  }
  for (int rank = 0; rank < 11; ++rank) EXPECT_EQ(names[rank], "Driver" + std::to_string(rank));
  EXPECT_EQ(format::lastPage(11), 3);
  EXPECT_TRUE(raceList(6, 4).nothingFound);
  EXPECT_TRUE(raceList(7, 1).nothingFound);  // other tracks are apart
}

TEST_F(ListsTest, ANewUploadReplacesThePlayersRaceOnThatTrack) {
  const auto ann = player("Ann");
  ASSERT_EQ(upload(ann, 2, 300).status, 200);
  ASSERT_EQ(upload(ann, 3, 300).status, 200);
  const auto before = raceList(2, 1);
  ASSERT_EQ(before.entries.size(), 1u);
  ASSERT_EQ(upload(ann, 2, 350, 2, 11).status, 200);

  const auto after = raceList(2, 1);
  ASSERT_EQ(after.entries.size(), 1u);
  EXPECT_EQ(after.entries[0].total, "1");
  EXPECT_EQ(after.entries[0].car, "11");
  EXPECT_EQ(after.entries[0].startSide, "1");
  EXPECT_LT(std::stod(after.entries[0].text), std::stod(before.entries[0].text));
  EXPECT_EQ(download(client(), before.entries[0].raceId).body, "NAN");
  EXPECT_EQ(download(client(), after.entries[0].raceId).body, raceOf(ann, 2, 350, 2, 11).recording);
  EXPECT_EQ(raceList(3, 1).entries.size(), 1u);  // the race on another track stays
}

TEST_F(ListsTest, SearchFindsExactNamesFirstThenNamesThatBeginWithIt) {
  const auto annabel = player("Annabel");
  const auto ann = player("ann");
  const auto anne = player("ANNE");
  const auto bob = player("Bob");
  ASSERT_EQ(upload(annabel, 1).status, 200);
  ASSERT_EQ(upload(anne, 1).status, 200);
  ASSERT_EQ(upload(ann, 5).status, 200);
  ASSERT_EQ(upload(ann, 2).status, 200);
  ASSERT_EQ(upload(bob, 1).status, 200);

  const auto found = format::parseRaceList(search("ANN", 1));
  ASSERT_EQ(found.entries.size(), 4u);
  EXPECT_EQ(found.entries[0].userName, "ann");
  EXPECT_EQ(found.entries[0].track, "2");
  EXPECT_EQ(found.entries[1].userName, "ann");
  EXPECT_EQ(found.entries[1].track, "5");
  std::vector<std::string> rest{found.entries[2].userName, found.entries[3].userName};
  std::sort(rest.begin(), rest.end());
  EXPECT_EQ(rest, (std::vector<std::string>{"ANNE", "Annabel"}));
  for (const auto& entry : found.entries) EXPECT_EQ(entry.total, "4");
  EXPECT_EQ(format::parseRaceList(search("bo", 1)).entries.size(), 1u);
}

TEST_F(ListsTest, BothSearchPathsGiveTheSamePages) {
  for (int i = 0; i < 7; ++i) {
    const auto who = player("Racer" + std::to_string(i));
    ASSERT_EQ(upload(who, 1 + i % 10).status, 200);
  }
  for (int page = 1; page <= 3; ++page) {
    const auto first = search("racer", page, false);
    EXPECT_EQ(first, search("racer", page, true)) << page;
    const auto list = format::parseRaceList(first);
    EXPECT_EQ(list.entries.size(), page == 1 ? 5u : page == 2 ? 2u : 0u);
    EXPECT_EQ(list.nothingFound, page == 3);
  }
  // The first search request sends no page; it is page 1.
  EXPECT_EQ(client().send(protocol::kSearch, {{"UserName", "racer"}}).body, search("racer", 1));
}

// The pages are found from the players' race counts: every match once, in order, whatever
// the counts, across page ends that fall inside one player's races, and after a race is
// replaced.
TEST_F(ListsTest, SearchPagesWalkEveryMatchOnceInOrder) {
  struct Player {
    const char* name;
    std::vector<int> tracks;
  };
  const Player players[] = {{"Kit", {3, 1, 2}},     {"Kita", {}},      {"Kitb", {9}},
                            {"Kitc", {4, 2, 7, 1}}, {"Kitd", {10, 5}}, {"Zed", {1, 2}}};
  std::vector<std::pair<std::string, std::string>> expected;  // name and track, in search order
  for (const auto& p : players) {
    const auto who = player(p.name);
    for (const int track : p.tracks) ASSERT_EQ(upload(who, track).status, 200) << p.name;
    if (std::string(p.name) == "Kitc") {
      ASSERT_EQ(upload(who, 7, 320).status, 200);  // replaces, same count
    }
    if (std::string(p.name).rfind("Kit", 0) != 0) continue;
    auto tracks = p.tracks;
    std::sort(tracks.begin(), tracks.end());
    for (const int track : tracks) expected.emplace_back(p.name, std::to_string(track));
  }
  ASSERT_EQ(expected.size(), 10u);
  std::vector<std::pair<std::string, std::string>> walked;
  for (int page = 1; page <= 3; ++page) {
    const auto list = format::parseRaceList(search("kit", page));
    EXPECT_EQ(list.nothingFound, page == 3) << page;
    for (const auto& entry : list.entries) {
      walked.emplace_back(entry.userName, entry.track);
      EXPECT_EQ(entry.total, "10");
    }
  }
  EXPECT_EQ(walked, expected);
  // A page that starts inside a player's races, and one far past the end.
  const auto second = format::parseRaceList(search("KITC", 1));
  ASSERT_EQ(second.entries.size(), 4u);
  EXPECT_EQ(second.entries[0].track, "1");
  EXPECT_TRUE(format::parseRaceList(search("kit", 1000000)).nothingFound);
}

}  // namespace
}  // namespace dh::test

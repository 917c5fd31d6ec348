/*
 * Checks the text form of a race list in both directions: entries are written to one string, read
 * back, and compared field by field. An empty list is its own case with its own word, and the
 * reader is also given lists that are too long or too short. The page count is tested by itself.
 */
#include "formats/race_list.hpp"

#include <gtest/gtest.h>

namespace dh::format {
namespace {

// The id also goes into the sixth field, so entry("5", "Ann Lee") carries "race5.txt" and two
// entries with different ids differ there too.
RaceListEntry entry(const std::string& id, const std::string& name) {
  return {id, "3", "83.45", "10", "7", "race" + id + ".txt", "2", name, "11", "4", "42"};
}

TEST(RaceList, NothingFoundIsTheWordNan) {
  EXPECT_EQ(formatRaceList({}), "NAN");
  const auto reply = parseRaceList("NAN");
  EXPECT_TRUE(reply.nothingFound);
  EXPECT_TRUE(reply.entries.empty());
  // Only the exact word counts as nothing found; a longer text that starts with it does not.
  EXPECT_FALSE(parseRaceList("NANA").nothingFound);
}

TEST(RaceList, FormatsElevenFieldsAndReadsThemBack) {
  const std::vector<RaceListEntry> entries{entry("5", "Ann Lee"), entry("9", "Bo")};
  const auto text = formatRaceList(entries);
  EXPECT_EQ(text, "5,3,83.45,10,7,race5.txt,2,Ann Lee,11,4,42/9,3,83.45,10,7,race9.txt,2,Bo,11,4,42");
  const auto reply = parseRaceList(text);
  ASSERT_EQ(reply.entries.size(), 2u);
  EXPECT_EQ(reply.entries[1].raceId, "9");
  EXPECT_EQ(reply.entries[1].userName, "Bo");
  EXPECT_EQ(reply.entries[1].carNumber, "42");
}

TEST(RaceList, ReadsLikeTheGame) {
  // A final "/" adds no entry; more than a page keeps the first five; short entries do not fail.
  EXPECT_EQ(parseRaceList(formatRaceList({entry("1", "a"), entry("2", "b")}) + "/").entries.size(), 2u);
  std::vector<RaceListEntry> seven;
  for (int i = 1; i <= 7; ++i) seven.push_back(entry(std::to_string(i), "p"));
  const auto page = parseRaceList(formatRaceList(seven));
  ASSERT_EQ(page.entries.size(), 5u);
  // Index 4 holding id 5 proves that entries 6 and 7 were dropped, not the first two.
  EXPECT_EQ(page.entries[4].raceId, "5");
  const auto shortEntry = parseRaceList("12,4");
  ASSERT_EQ(shortEntry.entries.size(), 1u);
  EXPECT_EQ(shortEntry.entries[0].track, "4");
  EXPECT_EQ(shortEntry.entries[0].userName, "");
}

TEST(RaceList, LastPageRoundsUp) {
  // With five entries to a page, 11 entries fill two pages and start a third; no entries still
  // give page 1.
  const std::pair<long, long> cases[] = {{0, 1}, {1, 1}, {5, 1}, {6, 2}, {10, 2}, {11, 3}, {100000, 20000}};
  for (const auto& [total, last] : cases) EXPECT_EQ(lastPage(total), last) << total;
}

}  // namespace
}  // namespace dh::format

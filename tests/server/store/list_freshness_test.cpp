// Each instance keeps the pages of its race lists and searches ready. Two instances on one
// database and a moderator's command beside them: what one instance stores, renames or removes
// is in its own lists at once and in the other's within a second, and a page kept from before
// is never served after that, however often it was asked for.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>

#include "formats/race_list.hpp"
#include "tests/server/support/eventually.hpp"
#include "tests/server/support/genuine_race.hpp"
#include "tests/server/support/http_client.hpp"
#include "tests/server/support/server_command.hpp"
#include "tests/server/support/server_process.hpp"

namespace dh::test {
namespace {

using Clock = std::chrono::steady_clock;

class ListFreshnessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(owner.ownDatabase()->ok()) << owner.ownDatabase()->error();
    for (auto* instance : {&writer, &reader}) ASSERT_TRUE(instance->start()) << instance->log();
    ann = signUp(HttpClient(writer.port()));
    ASSERT_EQ(changeName(HttpClient(writer.port()), ann.id, "Ann Lee"), "0");
    ASSERT_EQ(store(ann.id, 5, 300).status, 200);
  }

  // A genuine race; a higher `speed` (units a second of the races once made up for these tests)
  // holds the throttle on more of the steps.
  HttpReply store(const std::string& id, int track, double speed) const {
    const GenuineDriving driving{.track = track, .pace = std::min(1.0, speed / 450)};
    return HttpClient(writer.port())
        .send(protocol::kUpload, genuineUpload(id, driving, 1, driveGhostRace(driving, 1)));
  }
  static format::RaceListReply list(const ServerProcess& via, int track) {
    return format::parseRaceList(raceListPage(HttpClient(via.port()), track, 1).body);
  }
  static format::RaceListReply search(const ServerProcess& via, const std::string& name) {
    return format::parseRaceList(HttpClient(via.port()).send(protocol::kSearch, searchFields(name, 1)).body);
  }
  // Both instances' first page of track 5 and search for "ann", asked again and again so that
  // both are kept.
  void askOften() const {
    for (int i = 0; i < 20; ++i)
      for (const auto* via : {&writer, &reader}) {
        list(*via, 5);
        search(*via, "ann");
      }
  }

  ServerProcess owner;  // holds the shared database; never started
  ServerProcess writer{owner.database()};
  ServerProcess reader{owner.database()};
  SignUp ann;
};

TEST_F(ListFreshnessTest, WhatOneInstanceChangesIsInTheOthersListsWithinASecond) {
  struct Case {
    const char* change;
    std::function<std::string()> make;  // makes the change; returns what page 1 shows at its top
    std::function<std::string(const format::RaceListReply&)> shown;
    bool throughWriter;  // the writer's own lists show it at once
  };
  const auto topId = [](const format::RaceListReply& page) {
    return page.entries.empty() ? std::string("none") : page.entries[0].raceId;
  };
  const auto topName = [](const format::RaceListReply& page) {
    return page.entries.empty() ? std::string("none") : page.entries[0].userName;
  };
  const auto topTotal = [](const format::RaceListReply& page) {
    return page.entries.empty() ? std::string("none") : page.entries[0].total;
  };
  const Case cases[] = {
      {"a faster race replaces Ann's", [&] { return store(ann.id, 5, 330).body.substr(3); }, topId, true},
      {"Ann renames herself",
       [&] {
         return changeName(HttpClient(writer.port()), ann.id, "Ann Leeway") == "0" ? "Ann Leeway" : "refused";
       },
       topName, true},
      {"a second player's race",
       [&] {
         const auto bob = signUp(HttpClient(writer.port()));
         return store(bob.id, 5, 250).status == 200 ? "2" : "refused";
       },
       topTotal, true},
      {"a moderator removes Ann's race",
       [&] {
         const auto annsRace = list(writer, 5).entries.at(0).raceId;
         return runServerCommand({"admin", "--db", owner.database(), "remove-race", annsRace}).status == 0
                    ? "1"
                    : "refused";
       },
       topTotal, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    askOften();
    const std::string expected = c.make();
    const auto changed = Clock::now();
    if (c.throughWriter) {
      EXPECT_EQ(c.shown(list(writer, 5)), expected);
    }
    for (const auto* via : {&writer, &reader}) {
      EXPECT_TRUE(eventually([&] { return c.shown(list(*via, 5)) == expected; })) << c.shown(list(*via, 5));
    }
    EXPECT_LT(Clock::now() - changed, kListsCatchUpWithin);
    // Once there, it stays: no page kept from before comes back.
    for (int i = 0; i < 10; ++i)
      for (const auto* via : {&writer, &reader}) EXPECT_EQ(c.shown(list(*via, 5)), expected);
  }
}

TEST_F(ListFreshnessTest, SearchesFollowRenamesAndUploadsToo) {
  askOften();
  ASSERT_EQ(changeName(HttpClient(writer.port()), ann.id, "Annika"), "0");
  const auto onSeven = store(ann.id, 7, 300);
  ASSERT_EQ(onSeven.status, 200);
  const auto shows = [&](const format::RaceListReply& found) {
    return found.entries.size() == 2 && found.entries[0].userName == "Annika" &&
           found.entries[0].total == "2" && "ok " + found.entries[1].raceId == onSeven.body;
  };
  EXPECT_TRUE(shows(search(writer, "ann")));  // the writer's own at once
  EXPECT_TRUE(eventually([&] { return shows(search(reader, "ann")); }));
}

// The kept pages are forgotten for what the lists show, not for every write: sign-ups beside
// them leave them kept. A change made behind the service's back (a race's time edited in the
// database, which no list change mark follows) shows which page is the kept one.
TEST_F(ListFreshnessTest, KeptPagesOutliveWritesTheListsDoNotShow) {
  askOften();
  const std::string keptTime = list(reader, 5).entries.at(0).text;
  ASSERT_TRUE(owner.ownDatabase()->exec("UPDATE races SET timer_cs = timer_cs + 100"));
  for (int i = 0; i < 3; ++i) ASSERT_FALSE(signUp(HttpClient(writer.port())).id.empty());
  // Long past the time the reader takes to look at the change mark, asked all along.
  const auto until = Clock::now() + 2 * kListsCatchUpWithin;
  while (Clock::now() < until) ASSERT_EQ(list(reader, 5).entries.at(0).text, keptTime);
  // A change the lists show forgets them, and the edit shows with it.
  const auto bob = signUp(HttpClient(writer.port()));
  ASSERT_EQ(store(bob.id, 5, 250).status, 200);
  EXPECT_TRUE(eventually([&] {
    const auto page = list(reader, 5);
    return page.entries.size() == 2 && page.entries[0].text != keptTime;
  }));
}

}  // namespace
}  // namespace dh::test

// The whole round trip of the online mode through the service's protocol.
#include <cmath>

#include "formats/split.hpp"
#include "tests/server/support/service_fixture.hpp"

namespace dh::test {
namespace {

using ProtocolTest = RaceServiceTest;

TEST_F(ProtocolTest, SignUpHandsOutRandomIdentitiesWithTheirDefaultNames) {
  const auto first = signUp(client());
  const auto second = signUp(client());
  ASSERT_FALSE(first.id.empty());
  for (const auto& who : {first, second}) {
    const double id = std::stod(who.id);
    EXPECT_GE(id, 4294967296.0);  // far from 1, 2, 3 ...
    EXPECT_LT(id, 9007199254740992.0);
    EXPECT_EQ(std::to_string(static_cast<long long>(id)), who.id);  // exact as a number
    // "Player" and ten digits drawn apart from the identity, below 100 + the smallest identity,
    // so never the old default name ("Player" and 100 + the identity) of anyone
    ASSERT_EQ(who.name.size(), 16u) << who.name;
    EXPECT_EQ(who.name.substr(0, 6), "Player");
    const long long digits = std::stoll(who.name.substr(6));
    EXPECT_GE(digits, 1'000'000'000LL);
    EXPECT_LT(digits, 4'294'967'296LL);
    EXPECT_EQ(who.name.find(who.id), std::string::npos);
  }
  EXPECT_NE(first.id, second.id);
  EXPECT_NE(first.name, second.name);
}

TEST_F(ProtocolTest, SignUpNameUploadListSearchAndDownload) {
  const auto ann = player("Ann Lee");
  const GenuineDriving driving{.track = 4, .carType = 4, .car = 9};
  const auto race = driveGhostRace(driving, 1);
  const auto stored = client().send(protocol::kUpload, genuineUpload(ann.id, driving, 1, race, 42));
  ASSERT_EQ(stored.status, 200) << stored.body;

  const auto list = raceList(4, 1);
  ASSERT_EQ(list.entries.size(), 1u);
  const auto& entry = list.entries[0];
  EXPECT_EQ(entry.track, "4");
  char timeText[16];
  std::snprintf(timeText, sizeof timeText, "%.2f", race.timer);
  EXPECT_EQ(entry.text, timeText);
  EXPECT_EQ(entry.car, "9");
  EXPECT_EQ(entry.recordingName, "race" + entry.raceId + ".txt");
  EXPECT_EQ(entry.startSide, "2");  // recorded from slot 1: who downloads it starts from slot 2
  EXPECT_EQ(entry.userName, "Ann Lee");
  EXPECT_EQ(entry.total, "1");
  EXPECT_EQ(entry.carType, "4");
  EXPECT_EQ(entry.carNumber, "42");

  for (const bool nextPagePath : {false, true}) {
    const auto found = format::parseRaceList(search("ann lee", 1, nextPagePath));
    ASSERT_EQ(found.entries.size(), 1u);
    EXPECT_EQ(found.entries[0].raceId, entry.raceId);
  }

  const auto downloaded = download(client(), entry.raceId);
  EXPECT_EQ(downloaded.status, 200);
  EXPECT_EQ(downloaded.body, race.recording);  // byte for byte
  EXPECT_EQ(format::splitit(downloaded.body, ',').back(), "/");
}

// The order matters: Ann is searched for while she has no race, and only then uploads one, so that
// page 2 is asked for on a track whose single race fills just page 1.
TEST_F(ProtocolTest, NothingFoundIsNan) {
  const auto ann = player("Ann");
  EXPECT_TRUE(raceList(2, 1).nothingFound);
  EXPECT_EQ(search("Ann", 1), "NAN");  // a player without races
  EXPECT_EQ(search("nobody", 1), "NAN");
  EXPECT_EQ(search("", 1), "NAN");
  ASSERT_EQ(upload(ann, 2).status, 200);
  EXPECT_TRUE(raceList(2, 2).nothingFound);  // past the last page
  const auto missing = download(client(), "999999");
  EXPECT_EQ(missing.body, "NAN");
}

TEST_F(ProtocolTest, HealthPathAnswers) {
  const auto health = client().send(protocol::kHealth, {});
  EXPECT_EQ(health.status, 200);
  EXPECT_EQ(health.body, "ok");
}

}  // namespace
}  // namespace dh::test

// The web site in a real browser: the service with a few players and races, then Debian's
// chromium driven from Node (browser_check.mjs) over every page at a desktop's and a phone's
// width. Each of the script's checks is one expectation here; its screenshots go to
// DURNHOLT_SHOTS (or site-shots in the build folder) to be looked at.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "tests/server/support/service_fixture.hpp"

namespace dh::test {
namespace {

constexpr const char* kScriptName = "<img src=x onerror=f()>";  // a name holds at most 24 characters

class SiteInBrowser : public ServiceTest {
 protected:
  // The best lap of a genuine race on `track`, sent with its race; a lower `pace` sets a slower lap.
  void genuineLapOf(const SignUp& who, int track, double pace) {
    const GenuineDriving driving{.track = track, .car = 5, .pace = pace};
    const auto reply =
        client().send(protocol::kSubmitLap, genuineLap(who.id, driving, driveSingleRace(driving, 3, 7)));
    ASSERT_EQ(reply.status, 200) << reply.body;
  }

  std::string raceOf(const std::string& name, int track) {
    return client()
        .get("/race?name=" + format::formEncodeComponent(name) + "&track=" + std::to_string(track))
        .header("Location");
  }
};

std::string jsonString(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

TEST_F(SiteInBrowser, EveryPageRendersEscapesNamesReplaysTheGhostAndFitsAPhone) {
  const auto ann = player("Ann"), annabel = player("Annabel"), sly = player(kScriptName);
  ASSERT_EQ(upload(ann, 3, 330).status, 200);
  ASSERT_EQ(upload(annabel, 3, 300).status, 200);
  ASSERT_EQ(upload(sly, 3, 360).status, 200);
  ASSERT_EQ(upload(ann, 5, 310).status, 200);
  // A long name without spaces (the longest a name may be) must wrap, not widen the page.
  ASSERT_EQ(upload(player("WWWWWWWWWWWWWWWWWWWWWWWW"), 3, 280).status, 200);
  for (int i = 0; i < 22; ++i)
    ASSERT_EQ(upload(player("Pager" + std::to_string(i)), 4, 400 - i * 4).status, 200);
  genuineLapOf(ann, 3, 0.85);
  genuineLapOf(sly, 3, 1);
  genuineLapOf(annabel, 5, 1);
  const std::string race = raceOf("Ann", 3);
  ASSERT_FALSE(race.empty());

  const auto folder = server.folder();
  const std::string plan = (folder / "plan.json").string();
  std::ofstream(plan)
      << "{\"pages\": {\"home\": \"/\", \"track\": \"/track/3\", \"paged\": \"/track/4?page=2\","
         " \"players\": \"/players?name=%3Cimg\", \"player\": \"/players?name=Ann\","
         " \"race\": "
      << jsonString(race)
      << ", \"more\": \"/apps/android.asp?game=marlok2\","
         " \"missing\": \"/race/999999\"}, \"race\": "
      << jsonString(race) << ", \"scriptName\": " << jsonString(kScriptName) << "}\n";
  const char* shots = std::getenv("DURNHOLT_SHOTS");
  const std::string shotDir = shots && *shots ? shots : "site-shots";
  const std::string output = (folder / "browser.txt").string();
  const std::string command =
      "node " DURNHOLT_SITE_TESTS "/browser_check.mjs http://127.0.0.1:" + std::to_string(server.port()) +
      " " + plan + " " + shotDir + " > " + output + " 2>&1";
  const int status = std::system(command.c_str());

  std::ifstream in(output);
  std::string line;
  int passed = 0;
  std::stringstream all;
  while (std::getline(in, line)) {
    all << line << '\n';
    if (line.starts_with("PASS ")) ++passed;
    if (line.starts_with("FAIL ")) ADD_FAILURE() << line;
  }
  EXPECT_EQ(status, 0) << all.str();
  EXPECT_GT(passed, 60) << "the script stopped early:\n" << all.str();
}

}  // namespace
}  // namespace dh::test

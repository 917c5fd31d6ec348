// The web site of the race service: every page from the stored races and boards, player names
// escaped whatever they hold, the validators and the security policy on every answer, and
// the addresses that are no page.
#include <regex>

#include "server/leaderboards/lap_floor.hpp"
#include "tests/server/support/service_fixture.hpp"

namespace dh::test {
namespace {

// A name the service accepts that a page would run as script if it were written in raw.
// (A name holds at most 24 characters.)
constexpr const char* kScriptName = "<script>alert(1)<\\script";

// Gives its tests the same small world: three races on track 3, one on track 5 and two laps on
// track 3's board. The tests count on these numbers and on tracks 6 and 7 being empty, so a race
// added here can break expectations further down.
class SiteTest : public RaceServiceTest {
 protected:
  // The base fixture is set up before the first request goes out. A fatal failure in here makes
  // GoogleTest skip the test's body, so the tests can take the stored races for granted.
  void SetUp() override {
    RaceServiceTest::SetUp();
    ann_ = player("Ann");
    annabel_ = player("Annabel");
    sly_ = player(kScriptName);
    // The upload order (Ann, Annabel, the script name) differs from the order by speed (script
    // name, Ann, Annabel), so a page that listed races as they arrived would be noticed.
    ASSERT_EQ(upload(ann_, 3, 330).status, 200);
    ASSERT_EQ(upload(annabel_, 3, 300).status, 200);
    ASSERT_EQ(upload(sly_, 3, 360).status, 200);
    ASSERT_EQ(upload(ann_, 5, 300).status, 200);
    // Two genuine races' best laps on track 3, the faster one the script-named player's.
    const GenuineDriving steady{.track = 3, .car = 5}, slow{.track = 3, .car = 5, .pace = 0.85};
    const auto fast = driveSingleRace(steady, 3, 7), slower = driveSingleRace(slow, 3, 7);
    // Checks the premise of the expected board order before anything is sent. The slower lap then
    // goes first, so the order of arrival cannot pass for the order by time.
    ASSERT_LT(fast.bestLapMs, slower.bestLapMs);
    sendLap(genuineLap(ann_.id, slow, slower));
    sendLap(genuineLap(sly_.id, steady, fast));
  }

  // ASSERT needs a function that returns void and leaves just this helper. SetUp would carry on
  // after a failure here, but the test's body would still be skipped.
  void sendLap(const format::Form& lap) {
    const auto reply = client().send(protocol::kSubmitLap, lap);
    ASSERT_EQ(reply.status, 200) << reply.body;
  }

  // Finds a race's number through the site itself: the lookup by name and track answers with a
  // redirect, and the number is what follows the six characters of "/race/", so "/race/17" gives
  // "17". The checks are EXPECTs because ASSERT cannot be used in a function that returns a value.
  std::string raceIdOf(const std::string& name, int track) {
    const auto reply =
        client().get("/race?name=" + format::formEncodeComponent(name) + "&track=" + std::to_string(track));
    EXPECT_EQ(reply.status, 302) << reply.body;
    const std::string location = reply.header("Location");
    EXPECT_TRUE(location.starts_with("/race/")) << location;
    return location.substr(6);
  }

  SignUp ann_, annabel_, sly_;
};

TEST_F(SiteTest, EveryPageRendersFromTheStoredRacesAndBoards) {
  const std::string annRace = raceIdOf("ann", 3);  // names match without regard to case
  struct Case {
    std::string target;
    std::vector<std::string> shows;  // pieces of the page, in this order
  };
  // A piece listed twice has to appear twice. On /track/3 the script name and Ann come first on
  // the lap board and again among the races; for "ann" the two >Ann< are her races on tracks 3 and
  // 5, ahead of Annabel's one.
  const Case cases[] = {
      {"/",
       {"/images/track1/track.png", "1. Ashford", "3. Copper Hill", "3 races", "best lap", "&lt;script&gt;",
        "10. Junction", "Fastest races", "3. Copper Hill", "&lt;script&gt;", "5. Elmstead", "Ann"}},
      // Faster cars first: the script-named player drove at 360, Ann at 330, Annabel at 300.
      {"/track/3",
       {"3. Copper Hill", "Best laps", "&lt;script&gt;", ">Ann<", "2 drivers on this board", "Races",
        "&lt;script&gt;", ">Ann<", ">Annabel<"}},
      {"/track/5", {"5. Elmstead", "No laps on this board yet", "Ann"}},
      {"/track/7", {"No races on this track yet"}},
      {"/players?name=ann",
       {"Drivers named &ldquo;ann&rdquo;", "Best laps of ann", "3. Copper Hill", "Races", ">Ann<", ">Ann<",
        ">Annabel<"}},
      {"/players?name=nobody", {"No driver found with that name"}},
      {"/players", {"Search for a driver"}},
      {"/race/" + annRace,
       {"Ann on", "3. Copper Hill", "10 laps", "/images/track3/track_08.jpg", "<polyline", "id=\"ghost\"",
        "id=\"play\"", "Lap splits", "<td class=\"num\">10</td>"}},
      {"/apps/android.asp?game=marlok2", {"More games", "href=\"dhgame:"}},
  };
  for (const auto& c : cases) {
    const auto reply = client().get(c.target);
    EXPECT_EQ(reply.status, 200) << c.target;
    EXPECT_TRUE(reply.header("Content-Type").starts_with("text/html")) << c.target;
    // Each search starts where the last found piece ended, which is what enforces the order. A
    // missing piece leaves `at` unmoved, so the pieces after it are still looked for and reported
    // on their own.
    std::size_t at = 0;
    for (const auto& piece : c.shows) {
      const auto found = reply.body.find(piece, at);
      EXPECT_NE(found, std::string::npos) << c.target << " lacks (after the pieces before it) " << piece;
      if (found != std::string::npos) at = found + piece.size();
    }
  }
}

TEST_F(SiteTest, ATracksRacesAreListedFastestFirstAPageAtATime) {
  // 23 more races on track 4, each a little slower: two pages of 20.
  for (int i = 0; i < 23; ++i)
    ASSERT_EQ(upload(player("Pager" + std::to_string(i)), 4, 400 - i * 4).status, 200);
  const auto first = client().get("/track/4").body;
  const auto second = client().get("/track/4?page=2").body;
  EXPECT_NE(first.find("Page 1 of 2"), std::string::npos);
  EXPECT_NE(first.find("href=\"/track/4?page=2\" rel=\"next\""), std::string::npos);
  EXPECT_NE(second.find("Page 2 of 2"), std::string::npos);
  // The angle brackets tie the match to a name standing as the whole text of an element, so the
  // same name inside a link's address is not counted as well.
  const std::regex name(">Pager([0-9]+)<");
  std::vector<int> order;
  for (const auto* page : {&first, &second})
    for (std::sregex_iterator it(page->begin(), page->end(), name), end; it != end; ++it)
      order.push_back(std::stoi((*it)[1]));
  // Has to be fatal, since the loop below indexes up to 22.
  ASSERT_EQ(order.size(), 23u);
  // Pager i raced at speed 400 - 4 * i, from 400 down to 312, so the number in the name is also
  // its place in the list.
  for (int i = 0; i < 23; ++i) EXPECT_EQ(order[static_cast<std::size_t>(i)], i) << "the fastest first";
  // The second page goes on from the 20 rows of the first instead of starting again at 1.
  EXPECT_NE(second.find("<td class=\"num\">21</td>"), std::string::npos) << "numbered through the pages";
}

TEST_F(SiteTest, PlayerTextIsEscapedOnEveryPage) {
  const std::string slyRace = raceIdOf(kScriptName, 3);
  for (const std::string& target :
       std::vector<std::string>{"/", "/track/3", "/players?name=%3Cscript%3E", "/race/" + slyRace,
                                "/players?name=" + format::formEncodeComponent(kScriptName)}) {
    const auto body = client().get(target).body;
    EXPECT_EQ(body.find("<script>alert"), std::string::npos) << target;
    EXPECT_EQ(body.find("<img src=x"), std::string::npos) << target;
    // The escaped name must be there as well: without this, a page that left the player out would
    // pass the checks for raw markup.
    EXPECT_NE(body.find("&lt;script&gt;alert(1)"), std::string::npos) << target;
    // No script but the site's own file, no inline handler or style, anywhere.
    EXPECT_FALSE(std::regex_search(body, std::regex("<script(?! src=\"/site/race\\.js\" defer>)"))) << target;
    // `[^>]*` keeps the match inside one tag, so plain text that happens to contain "style=" does
    // not count, while an attribute such as onclick= does.
    EXPECT_FALSE(std::regex_search(body, std::regex("<[^>]*( on[a-z]+=|style=)"))) << target;
  }
  // A link to the player's page carries the name percent-encoded.
  EXPECT_NE(client().get("/track/3").body.find("/players?name=%3Cscript%3Ealert%281%29%3C%5Cscript"),
            std::string::npos);
}

TEST_F(SiteTest, AnswersCarryValidatorsAndAStrictPolicy) {
  const std::string race = raceIdOf("Ann", 5);
  for (const std::string& target : std::vector<std::string>{
           "/", "/track/3", "/players?name=Ann", "/race/" + race, "/race/" + race + "/path.json",
           "/site/site.css", "/site/race.js", "/images/track3/track.png", "/apps/android.asp?game=marlok2"}) {
    const auto reply = client().get(target);
    ASSERT_EQ(reply.status, 200) << target;
    const std::string policy = reply.header("Content-Security-Policy");
    EXPECT_NE(policy.find("default-src 'none'"), std::string::npos) << target;
    EXPECT_NE(policy.find("script-src 'self'"), std::string::npos) << target;
    // One word covers both 'unsafe-inline' and 'unsafe-eval', either of which would loosen the
    // policy.
    EXPECT_EQ(policy.find("unsafe"), std::string::npos) << target;
    EXPECT_EQ(reply.header("X-Content-Type-Options"), "nosniff") << target;
    const std::string etag = reply.header("ETag");
    ASSERT_FALSE(etag.empty()) << target;
    const auto again = client().get(target, {{"If-None-Match", etag}});
    EXPECT_EQ(again.status, 304) << target;
    EXPECT_TRUE(again.body.empty()) << target;
    // If-None-Match may hold a list and is compared weakly, so the page's tag must be found in
    // second place and with W/ before it. The line after shows the opposite: a tag that does not
    // match gets the full page.
    EXPECT_EQ(client().get(target, {{"If-None-Match", "\"other\", W/" + etag}}).status, 304) << target;
    EXPECT_EQ(client().get(target, {{"If-None-Match", "\"other\""}}).status, 200) << target;
  }
  // The exact type matters for the script: under nosniff a browser refuses to run one that is not
  // served as JavaScript.
  EXPECT_EQ(client().get("/site/race.js").header("Content-Type"), "text/javascript; charset=utf-8");
  EXPECT_EQ(client().get("/images/track3/track_01.jpg").header("Content-Type"), "image/jpeg");
}

TEST_F(SiteTest, APageChangesWithANewUploadAndItsTagWithIt) {
  // Reads the page while track 6 has no races, which gives the old tag and may also leave the page
  // in the server's keeping.
  const auto before = client().get("/track/6");
  ASSERT_EQ(upload(ann_, 6, 300).status, 200);
  std::this_thread::sleep_for(std::chrono::milliseconds(1100));  // pages are kept a second
  // Sends the old tag along, so an unchanged page would answer 304; a 200 shows that the service
  // itself sees the difference.
  const auto after = client().get("/track/6", {{"If-None-Match", before.header("ETag")}});
  EXPECT_EQ(after.status, 200);
  EXPECT_NE(after.header("ETag"), before.header("ETag"));
  EXPECT_NE(after.body.find("Ann"), std::string::npos);
}

TEST_F(SiteTest, ThePathOfARaceFollowsItsRecordingWithTenLapSplits) {
  const std::string race = raceIdOf("Annabel", 3);
  const auto json = client().get("/race/" + race + "/path.json");
  ASSERT_EQ(json.status, 200);
  EXPECT_EQ(json.header("Content-Type"), "application/json");
  // The same player, track and speed as in SetUp, so its sample count and timer can be held
  // against what the site shows for the stored race.
  const auto made = raceOf(annabel_, 3, 300);
  // One point for the start slot and one per sample.
  const std::regex number("-?[0-9]+\\.[0-9]+");
  // Keeps the text up to the end of the first array, so that numbers of later arrays are not
  // counted. The pattern asks for a decimal point, so the points must be written with one.
  const auto tField = json.body.substr(0, json.body.find("],"));
  const auto points =
      std::distance(std::sregex_iterator(tField.begin(), tField.end(), number), std::sregex_iterator());
  EXPECT_EQ(static_cast<std::size_t>(points), made.samples + 1);
  // The splits add up to the race's own time.
  const auto page = client().get("/race/" + race).body;
  // Matches two neighbouring cells, the lap's number and its seconds; the second group is the time
  // that gets added up.
  const std::regex split("<td class=\"num\">([0-9]+)</td><td class=\"num\">([0-9.]+) s</td>");
  double total = 0;
  int laps = 0;
  for (std::sregex_iterator it(page.begin(), page.end(), split), end; it != end; ++it, ++laps)
    total += std::stod((*it)[2]);
  EXPECT_EQ(laps, 10);
  // The splits are read as printed, so 0.3 s over ten laps leaves 0.03 s a lap for rounding.
  EXPECT_NEAR(total, made.timer, 0.3);
}

TEST_F(SiteTest, AddressesThatAreNoPageAnswer404) {
  // Covers numbers out of range, other spellings of a valid one ("03"), pages below 1, races that
  // do not exist, a player without a race on the track, a lookup without its track, and a broken
  // percent escape, since z is no hexadecimal digit.
  for (const std::string& target :
       std::vector<std::string>{"/track/0", "/track/11", "/track/x", "/track/3?page=0", "/track/03",
                                "/race/999999", "/race/999999/path.json", "/race/x", "/race?name=Ann&track=7",
                                "/race?name=Ann", "/players?page=-1", "/site/nothing.js",
                                "/images/track1/../x", "/images/track11/track.png", "/players?name=%zz"}) {
    const auto reply = client().get(target);
    EXPECT_EQ(reply.status, 404) << target << " " << reply.body.substr(0, 80);
    EXPECT_FALSE(reply.header("Content-Security-Policy").empty()) << target;
  }
  // The address exists but takes no POST, so the answer is 405 and not 404.
  EXPECT_EQ(client().post("/track/3", {}).status, 405);
  // The game's protocol keeps its paths.
  EXPECT_EQ(client().send(protocol::kHealth, {}).body, "ok");
}

}  // namespace
}  // namespace dh::test

// The deploy kit end to end, as an operator runs it: the kit's own nginx site (deploy/nginx,
// laid out with only the name, the certificate and the pool filled in) on loopback, in front of
// two real instances of the race service on one database, serving the browser build as well.
// Plain http answers every path with a redirect and passes nothing on; over https every
// request of the game, every page of the site and the browser build answer, with the security
// headers; the game plays online through it, and a browser opens every page.
#include <gtest/gtest.h>
#include <strings.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "formats/race_list.hpp"
#include "tests/deploy/https_client.hpp"
#include "tests/deploy/kit_front.hpp"
#include "tests/online/online_fixture.hpp"
#include "tests/server/support/genuine_race.hpp"
#include "tests/server/support/server_process.hpp"

namespace dh::test {
namespace {

// What the browser build's folder holds, in little: a page, a hashed script (with its gzip
// beside it) that asks the race service for a list from the page's own origin, and a module.
constexpr const char* kGameScript = "durnholt.0123456789abcdef.js";
constexpr const char* kGameModule = "durnholt.0123456789abcdef.wasm";

void writeBrowserBuild(const std::filesystem::path& folder) {
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "index.html")
      << "<!doctype html><html><head><meta charset=\"utf-8\"><title>Durnholt</title><link rel=\"icon\" "
         "href=\"data:,\"></head><body>"
         "<h1>Durnholt</h1><canvas id=\"canvas\"></canvas><script src=\""
      << kGameScript << "\"></script></body></html>\n";
  std::ofstream(folder / kGameScript)
      << "fetch('/marlok2/getraces.php', {method: 'POST', headers: {'Content-Type': "
         "'application/x-www-form-urlencoded'}, body: 'CarType=1&CurrentTrack=3&NumLaps=10&Page=1'})\n"
         "  .then((reply) => reply.text()).then((text) => { document.body.dataset.races = text; });\n"
         "// a comment long enough that the compressed copy is the smaller one, " +
             std::string(400, '-') + "\n";
  std::ofstream(folder / kGameModule, std::ios::binary) << std::string("\0asm\1\0\0\0", 8);
  const std::string gzip = "gzip -k -9 '" + (folder / kGameScript).string() + "'";
  ASSERT_EQ(std::system(gzip.c_str()), 0);
}

// How many times the answer carries a header (names compare without regard to case).
int countOf(const HttpReply& reply, std::string_view name) {
  int count = 0;
  for (const auto& header : reply.headers)
    count +=
        header.first.size() == name.size() && strncasecmp(header.first.data(), name.data(), name.size()) == 0;
  return count;
}

class DeployKit : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(owner.ownDatabase()->ok()) << owner.ownDatabase()->error();
    const auto web = owner.folder() / "web";
    writeBrowserBuild(web);
    std::vector<unsigned short> ports;
    for (int i = 0; i < 2; ++i) {
      instances.push_back(std::make_unique<ServerProcess>(owner.database()));
      ASSERT_TRUE(instances.back()->start({"--trusted-proxy", "127.0.0.1", "--web", web.string()}))
          << instances.back()->log();
      ports.push_back(instances.back()->port());
    }
    front = std::make_unique<KitFront>(ports);
    ASSERT_TRUE(front->start()) << front->error();
  }

  HttpsClient https() const { return {front->httpsUrl(), front->certificate()}; }
  std::string instanceLogs() const { return instances[0]->log() + instances[1]->log(); }

  // A player with a name, a race on `track` and a lap on its board, stored through the front.
  struct Player {
    SignUp who;
    GhostRaceRun race;
    std::string raceId;
  };
  // Genuine races: a ghost race uploaded with its controls, a single race's best lap with its race.
  Player playerWithARace(const std::string& name, int track) {
    const GenuineDriving driving{.track = track, .car = 7};
    Player p{signUp(https()), driveGhostRace(driving, 1), {}};
    EXPECT_FALSE(p.who.id.empty());
    EXPECT_EQ(changeName(https(), p.who.id, name), "0");
    const auto stored = https().send(protocol::kUpload, genuineUpload(p.who.id, driving, 1, p.race));
    EXPECT_EQ(stored.body.substr(0, 3), "ok ") << stored.body;
    p.raceId = stored.body.substr(3);
    const auto lap =
        https().send(protocol::kSubmitLap, genuineLap(p.who.id, driving, driveSingleRace(driving, 3, 5)));
    EXPECT_EQ(lap.status, 200) << lap.body;
    return p;
  }

  ServerProcess owner;  // holds the shared database; never started
  std::vector<std::unique_ptr<ServerProcess>> instances;
  std::unique_ptr<KitFront> front;
};

TEST_F(DeployKit, PlainHttpRedirectsEveryPathToHttpsAndPassesNothingOn) {
  const HttpClient plain(front->httpPort());
  const struct {
    const char* method;
    const char* target;
  } kCases[] = {{"GET", "/"},
                {"GET", "/track/1"},
                {"GET", "/race?name=Ann%20Lee&track=3"},
                {"GET", "/play/"},
                {"GET", "/health"},
                {"POST", "/marlok2/signup.php"},
                {"POST", "/marlok2/updatename.php"},
                {"POST", "/marlok2/create.php"},
                {"GET", "/marlok2/download.php?RaceID=1"},
                {"POST", "/leaderboards/board.php"}};
  for (const auto& c : kCases) {
    const auto reply = std::string_view(c.method) == "POST" ? plain.postRaw(c.target, "userid=0&game=marlok2")
                                                            : plain.get(c.target);
    EXPECT_EQ(reply.status, 301) << c.method << " " << c.target;
    EXPECT_EQ(reply.header("Location"), std::string("https://127.0.0.1") + c.target);
    EXPECT_EQ(reply.body.find("marlok2,"), std::string::npos);
  }
  // Not one of them reached an instance: a sign-up in plain http hands out no identity.
  for (const char* request : {"GET /", "POST /"}) EXPECT_EQ(instanceLogs().find(request), std::string::npos);
}

TEST_F(DeployKit, EveryRequestOfTheGameAndEveryPageOfTheSiteAnswerOverHttps) {
  const auto ann = playerWithARace("Ann Lee", 3);
  const auto challenge = https().get("/race?name=Ann%20Lee&track=3");
  EXPECT_EQ(challenge.status, 302);
  EXPECT_EQ(challenge.header("Location"), "/race/" + ann.raceId);
  const auto list = format::parseRaceList(raceListPage(https(), 3, 1).body);
  ASSERT_EQ(list.entries.size(), 1u);
  EXPECT_EQ(list.entries[0].userName, "Ann Lee");
  const auto found = format::parseRaceList(https().send(protocol::kSearch, searchFields("ann", 1)).body);
  ASSERT_EQ(found.entries.size(), 1u);
  EXPECT_TRUE(download(https(), ann.raceId).body == ann.race.recording);

  const struct {
    std::string target;
    int status;
    const char* type;  // how the Content-Type starts
    const char* holds;
  } kCases[] = {{"/", 200, "text/html", "Ann Lee"},
                {"/track/1", 200, "text/html", "<h1"},
                {"/track/3", 200, "text/html", "Ann Lee"},
                {"/track/3?page=2", 200, "text/html", "<h1"},
                {"/players?name=Ann", 200, "text/html", "Ann Lee"},
                {"/race/" + ann.raceId, 200, "text/html", "Ann Lee"},
                {"/race/" + ann.raceId + "/path.json", 200, "application/json", "\"x\""},
                {"/apps/android.asp?game=marlok2", 200, "text/html", "<h1"},
                {"/site/site.css", 200, "text/css", "{"},
                {"/site/race.js", 200, "text/javascript", "function"},
                {"/images/track3/track.png", 200, "image/png", "PNG"},
                {"/play", 301, "", ""},
                {"/play/", 200, "text/html", "<canvas"},
                {std::string("/play/") + kGameScript, 200, "text/javascript", "getraces.php"},
                {std::string("/play/") + kGameModule, 200, "application/wasm", "asm"},
                {"/health", 200, "text/plain", "ok"},
                {"/metrics", 404, "", ""},
                {"/race/999999", 404, "text/html", ""},
                {"/no/such/page", 404, "", ""}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.target);
    const auto reply = https().get(c.target);
    EXPECT_EQ(reply.status, c.status);
    EXPECT_TRUE(reply.header("Content-Type").starts_with(c.type)) << reply.header("Content-Type");
    EXPECT_NE(reply.body.find(c.holds), std::string::npos);
    EXPECT_EQ(reply.header("X-Content-Type-Options"), "nosniff");
    EXPECT_EQ(countOf(reply, "X-Content-Type-Options"), 1);
    EXPECT_EQ(reply.header("Strict-Transport-Security"), "max-age=31536000");
  }
  EXPECT_EQ(https().get("/play").header("Location"), "/play/");
  // The players' addresses reached the instances from the front, which they trust for them.
  EXPECT_NE(instanceLogs().find("POST /marlok2/create.php 200"), std::string::npos) << instanceLogs();
}

// The game's own replies and nginx's refusals carry the headers as well.
TEST_F(DeployKit, TheGameRequestsAndTheRefusalsCarryTheSecurityHeaders) {
  const auto signedUp = https().send(protocol::kSignUp, signUpFields());
  const auto refused = https().post("/marlok2/create.php", {{"userid", "1"}});
  const auto tooLarge = https().post("/marlok2/create.php", {{"image_file", std::string(200'000, 'A')}});
  EXPECT_EQ(signedUp.status, 200);
  EXPECT_EQ(refused.status, 400);
  EXPECT_EQ(tooLarge.status, 413);
  for (const auto* reply : {&signedUp, &refused, &tooLarge}) {
    EXPECT_EQ(countOf(*reply, "X-Content-Type-Options"), 1);
    EXPECT_EQ(reply->header("Strict-Transport-Security"), "max-age=31536000");
  }
}

TEST_F(DeployKit, TheGamePlaysOnlineThroughTheKit) {
  using namespace dh::testing;
  auto g = std::make_unique<HeadlessGame>(
      HeadlessGameOptions{.ads = AdFill::None,
                          .serverUrl = front->httpsUrl(),
                          .seedProfile = [](Profile& p) { p.setFlag("ShowAds", false); },
                          .serverCertificates = front->certificate()});
  signUpUploadAndDownload(*g, "Kit Kay");
  // The race the game stored is on the site, through the same front.
  EXPECT_NE(https().get("/track/4").body.find("Kit Kay"), std::string::npos);
  for (const char* request :
       {"POST /marlok2/signup.php 200", "POST /marlok2/updatename.php 200", "POST /marlok2/create.php 200",
        "POST /marlok2/getraces.php 200", "GET /marlok2/download.php 200"})
    EXPECT_NE(instanceLogs().find(request), std::string::npos) << request;
}

TEST_F(DeployKit, ABrowserOpensEveryPageAndTheGameOverHttps) {
  const auto ann = playerWithARace("Ann Lee", 3);
  const auto plan = front->folder() / "plan.json";
  std::ofstream(plan) << "{\"pages\": {\"home\": \"/\", \"track\": \"/track/3\", \"track 1\": \"/track/1\","
                         " \"players\": \"/players?name=Ann\", \"race\": \"/race/"
                      << ann.raceId
                      << "\", \"more\": \"/apps/android.asp?game=marlok2\"},"
                         " \"challenge\": \"/race?name=Ann%20Lee&track=3\", \"challenged\": \"/race/"
                      << ann.raceId << "\", \"game\": \"/play/\", \"player\": \"Ann Lee\"}\n";
  const char* shots = std::getenv("DURNHOLT_SHOTS");
  const std::string shotDir = shots && *shots ? shots : "kit-shots";
  const auto output = front->folder() / "browser.txt";
  const std::string command = "node " DURNHOLT_DEPLOY_TESTS "/browser_through_kit.mjs " + front->httpsUrl() +
                              " '" + front->certificate().string() + "' '" + plan.string() + "' '" + shotDir +
                              "' > '" + output.string() + "' 2>&1";
  const int status = std::system(command.c_str());
  std::ifstream in(output);
  std::stringstream all;
  std::string line;
  int passed = 0;
  while (std::getline(in, line)) {
    all << line << '\n';
    if (line.starts_with("PASS ")) ++passed;
    if (line.starts_with("FAIL ")) ADD_FAILURE() << line;
  }
  EXPECT_EQ(status, 0) << all.str() << front->log();
  EXPECT_GE(passed, 20) << "the script stopped early:\n" << all.str();
}

}  // namespace
}  // namespace dh::test

// The game and the race service with TLS between them, as in production: nginx on loopback
// with a self-signed certificate made for the test, in front of the real service by the deploy
// kit's proxy rules; the game talks https through libcurl. The identity travels in every
// request, so a game that cannot check the certificate sends nothing.
#include "online/account_screen.hpp"
#include "tests/online/online_fixture.hpp"
#include "tests/server/support/tls_front.hpp"
#include "tests/support/taps.hpp"

namespace dh::testing {
namespace {

class OverTls : public OnlineTest {
 protected:
  void SetUp() override {
    OnlineTest::SetUp();
    // The front names each player in X-Real-IP; the service believes it from the front alone.
    ASSERT_EQ(server.terminate(), 0);
    ASSERT_TRUE(server.start({"--trusted-proxy", "127.0.0.1"})) << server.log();
    front = std::make_unique<dh::test::TlsFront>(server.port());
    ASSERT_TRUE(front->start()) << front->error();
  }

  std::unique_ptr<HeadlessGame> gameOverTls(bool trustsTheCertificate) {
    return std::make_unique<HeadlessGame>(HeadlessGameOptions{
        .ads = AdFill::None,
        .serverUrl = front->url(),
        .seedProfile = [](Profile& p) { p.setFlag("ShowAds", false); },
        .serverCertificates = trustsTheCertificate ? front->certificate() : std::filesystem::path()});
  }

  std::unique_ptr<dh::test::TlsFront> front;
};

TEST_F(OverTls, SignUpNameUploadListAndDownloadGoThroughTheFront) {
  auto g = gameOverTls(true);
  ASSERT_TRUE(tapImage(*g, "images/butmulti.png"));
  g->wait(500);
  ASSERT_EQ(g->scene(), "signup");
  ASSERT_GT(g->profile().number("UserID", 0), 0);
  ASSERT_EQ(g->run(tap(online::account_layout::kField)), "ok");
  ASSERT_EQ(g->run("type \"Secure Sam\""), "ok");
  ASSERT_TRUE(tapImage(*g, "images/butenter.png"));
  g->wait(100);
  ASSERT_EQ(g->scene(), "multi");
  EXPECT_EQ(*g->profile().text("UserName"), "Secure Sam");

  // The largest request of the game: a whole recording.
  const auto race = dh::test::driveGhostRace({.track = 4, .car = 7}, 1);
  ASSERT_TRUE(g->platform().files.writeText("data.txt", Folder::Documents, race.recording));
  ASSERT_TRUE(g->platform().files.writeText(protocol::kRaceInputsFile, Folder::Documents,
                                            dh::test::controlsFile(race)));
  g->ctx().globals.FinalTime = race.timer;
  g->ctx().globals.SideID = 1;
  g->ctx().globals.CreateRace = true;
  Profile p = g->profile();
  p.setNumber("TrackID", 4);
  p.setNumber("MultiCar", 7);
  p.save();
  openScene(*g, "upload");
  ASSERT_TRUE(waitUntil(
      *g, [&] { return g->scene() == "uploadcomplete"; }, 2000));

  ASSERT_EQ(g->run("key back"), "ok");
  g->wait(500);
  ASSERT_TRUE(tapImage(*g, "images/butdownload.png"));
  g->wait(500);
  ASSERT_TRUE(showsText(*g, "Secure Sam"));
  ASSERT_TRUE(tapImage(*g, "images/sprint7.png"));
  ASSERT_TRUE(waitUntil(
      *g, [&] { return g->scene() == "multiracesettings"; }, 3000));
  ASSERT_TRUE(g->ctx().globals.OpGame.has_value());
  EXPECT_EQ(g->ctx().globals.OpGame->size(), race.samples * 3 + 1);

  // Every one of them came through the front.
  const std::string log = server.log();
  for (const char* request :
       {"POST /marlok2/signup.php 200", "POST /marlok2/updatename.php 200", "POST /marlok2/create.php 200",
        "POST /marlok2/getraces.php 200", "GET /marlok2/download.php 200"})
    EXPECT_NE(log.find(request), std::string::npos) << request;
}

TEST_F(OverTls, AGameThatCannotCheckTheCertificateSendsNothing) {
  auto g = gameOverTls(false);  // the system's authorities do not know the test's certificate
  ASSERT_TRUE(tapImage(*g, "images/butmulti.png"));
  g->wait(300);
  EXPECT_EQ(
      alertShown(*g),
      "\"Network Error\" \"Error trying to connect. Please check your connection and try again.\" \"OK\"");
  EXPECT_EQ(g->profile().number("UserID", -1), 0);
  EXPECT_EQ(server.log().find(protocol::kSignUp.path), std::string::npos);
}

}  // namespace
}  // namespace dh::testing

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
  signUpUploadAndDownload(*g, "Secure Sam");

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

// The upload of a recording end to end: the recording the ghost race left in "data.txt" is
// sent to the real service, which checks it; a stored upload pays and keeps its time, a
// refused one or a dead server leads to the failure screen, and the time limit and a missing
// identity stop it before anything is sent.
#include <numeric>

#include "platform/device/device.hpp"
#include "platform/native/native.hpp"
#include "tests/online/online_fixture.hpp"
#include "tests/server/support/genuine_race.hpp"

namespace dh::testing {
namespace {

constexpr std::string_view kRequestLogged = protocol::kUpload.path;

class Upload : public OnlineTest {
 protected:
  bool uploadSent() const { return server.log().find(kRequestLogged) != std::string::npos; }
};

TEST_F(Upload, CreatedRaceIsStoredPaidAndComesBackByteForByte) {
  const auto me = player("Maker");
  auto g = game(signedUpAs(me));
  const auto race = genuine(3);
  raceJustRun(*g, race, race.timer, true, true, 3);
  EXPECT_EQ(g->profile().number("TotalTime3", 0), 400);

  openScene(*g, "upload");
  // The reply came on the frame after the request; the indicator and keep-awake were up until then.
  ASSERT_TRUE(waitUntil(
      *g, [&] { return g->scene() == "uploadcomplete"; }, 1000));
  EXPECT_FALSE(g->platform().native.activityIndicatorShown());
  EXPECT_FALSE(g->platform().device.keepAwake());
  EXPECT_EQ(g->profile().number("TotalTime3", 0), race.timer);
  EXPECT_EQ(g->profile().number("Coins", 0),
            1000 + 2000 + 2000);  // upload payout and the bonus of a created race
  g->wait(500);
  EXPECT_TRUE(showsText(*g, "Upload Payout:"));
  EXPECT_TRUE(showsText(*g, "New Fastest Lap Bonus:"));
  EXPECT_NE(g->run("sounds").find("channel 4 audio/beep.mp3"), std::string::npos);
  ASSERT_TRUE(waitUntil(
      *g, [&] { return showsText(*g, "5,000"); }, 3000));
  EXPECT_TRUE(showsText(*g, "2,000"));  // both amounts shown in full again at the end
  maybeShot(*g, "uploadcomplete");

  // The challenge by mail: shown in the game, then handed to the mail program.
  ASSERT_TRUE(tapImage(*g, "images/butemail.png"));
  g->wait(100);
  EXPECT_TRUE(showsText(*g, "Hey, I Challenge you on Durnholt!"));
  maybeShot(*g, "challenge");
  ASSERT_EQ(g->run("tap 170 250"), "ok");  // Send
  g->wait(100);
  const auto& urls = g->platform().device.openedUrls();
  ASSERT_EQ(urls.size(), 1u);
  EXPECT_EQ(urls[0].rfind("mailto:?subject=Hey%2C%20I%20Challenge%20you%20on%20Durnholt%21&body=I%27ve", 0),
            0u);
  EXPECT_NE(urls[0].find("%28Maker%29"), std::string::npos);
  // The last line links to the race's page on the service's web site, which shows this race.
  const std::string link = "/race?name=Maker&track=3";
  std::string encoded;
  for (char c : format::formEncodeComponent("Watch my race: " + serverUrl() + link))
    encoded += c == '+' ? std::string("%20") : std::string(1, c);
  EXPECT_NE(urls[0].find(encoded), std::string::npos) << urls[0];
  const auto page = client().get(link);
  ASSERT_EQ(page.status, 302);
  const auto racePage = client().get(page.header("Location"));
  EXPECT_EQ(racePage.status, 200);
  EXPECT_NE(racePage.body.find("Maker on"), std::string::npos);
  EXPECT_FALSE(showsText(*g, "Hey, I Challenge you on Durnholt!"));

  ASSERT_EQ(g->run("key back"), "ok");
  EXPECT_EQ(g->scene(), "multi");
  EXPECT_EQ(g->run("sounds").find("channel 4 audio/beep.mp3"), std::string::npos);

  // Another player lists the track and downloads exactly the bytes of "data.txt".
  g->wait(500);
  ASSERT_TRUE(tapImage(*g, "images/butdownload.png"));
  g->wait(500);
  ASSERT_TRUE(showsText(*g, "Maker"));
  ASSERT_TRUE(tapImage(*g, "images/sprint7.png"));
  ASSERT_TRUE(waitUntil(
      *g, [&] { return g->scene() == "multiracesettings"; }, 2000));
  const auto& values = *g->ctx().globals.OpGame;
  const std::string joined =
      std::accumulate(values.begin() + 1, values.end(), values.front(),
                      [](const std::string& a, const std::string& b) { return a + "," + b; });
  EXPECT_EQ(joined, *g->platform().files.readText("data.txt", Folder::Documents));
  EXPECT_EQ(g->ctx().globals.SideID, 2);  // the downloader starts from the other slot
}

TEST_F(Upload, DownloadedRaceUploadPaysWithoutTheBonus) {
  const auto me = player("Chaser");
  auto g = game(signedUpAs(me));
  const auto race = genuine(5);
  raceJustRun(*g, race, race.timer, false, true, 5);
  openScene(*g, "upload");
  ASSERT_TRUE(waitUntil(
      *g, [&] { return g->scene() == "uploadcomplete"; }, 1000));
  EXPECT_EQ(g->profile().number("Coins", 0), 3000);
  g->wait(500);
  EXPECT_FALSE(showsText(*g, "New Fastest Lap Bonus:"));
}

TEST_F(Upload, RefusedOrUnreachableUploadsLeadToTheFailureScreen) {
  const auto me = player("Cheater");
  auto g = game(signedUpAs(me));
  // A race of track 2 sent as a race of track 3: the service's check refuses it, says why, and
  // the same race can never pass, so there is no Try again.
  const auto race = genuine(2);
  raceJustRun(*g, race, race.timer, true, true, 3);
  openScene(*g, "upload");
  ASSERT_TRUE(waitUntil(
      *g, [&] { return g->scene() == "uploaderror"; }, 1000));
  EXPECT_TRUE(uploadSent());
  EXPECT_FALSE(g->platform().native.activityIndicatorShown());
  EXPECT_FALSE(g->platform().device.keepAwake());
  EXPECT_EQ(g->profile().number("TotalTime3", 0), 400);
  EXPECT_EQ(g->profile().number("Coins", 0), 1000);
  g->wait(500);
  maybeShot(*g, "uploaderror-refused");
  const auto texts = sceneTexts(*g);
  const std::string shown =
      std::accumulate(texts.begin(), texts.end(), std::string(),
                      [](const std::string& a, const std::string& b) { return a + b + " "; });
  EXPECT_NE(shown.find("Upload refused: "), std::string::npos) << shown;
  EXPECT_LT(imageAlpha(*g, "images/error.png"), 0);
  EXPECT_LT(imageAlpha(*g, "images/buttryagain.png"), 0);
  ASSERT_TRUE(tapImage(*g, "images/butback.png"));
  EXPECT_EQ(g->scene(), "multi");

  // A race the service could not be reached for: the connection message, and Try again sends
  // the same recording again; with the service gone it fails the same way.
  const auto good = genuine(3);
  raceJustRun(*g, good, good.timer, true, true, 3);
  ASSERT_EQ(server.terminate(), 0);
  openScene(*g, "upload");
  ASSERT_TRUE(waitUntil(
      *g, [&] { return g->scene() == "uploaderror"; }, 1000));
  g->wait(500);
  EXPECT_GT(imageAlpha(*g, "images/error.png"), 0);
  maybeShot(*g, "uploaderror");
  ASSERT_TRUE(tapImage(*g, "images/buttryagain.png"));
  EXPECT_EQ(g->scene(), "upload");
  ASSERT_TRUE(waitUntil(
      *g, [&] { return g->scene() == "uploaderror"; }, 1000));
  EXPECT_EQ(alertShown(*g), "none");
  g->wait(500);
  ASSERT_TRUE(tapImage(*g, "images/butback.png"));
  EXPECT_EQ(g->scene(), "multi");

  // Without a recording nothing can be sent.
  ASSERT_TRUE(g->platform().files.remove("data.txt", Folder::Documents));
  openScene(*g, "upload");
  EXPECT_EQ(g->scene(), "uploaderror");
}

// Over the service's upload limit: its reason is shown, and Try again stays, since the same
// race passes once the limit has refilled.
TEST_F(Upload, AnUploadOverTheLimitShowsWhenToTryAgain) {
  const auto me = player("Eager");
  ASSERT_EQ(server.terminate(), 0);
  ASSERT_TRUE(server.start({"--rate", "upload=1/600"}));
  auto g = game(signedUpAs(me));
  const auto race = genuine(6);
  raceJustRun(*g, race, race.timer, true, false, 6);
  openScene(*g, "upload");
  ASSERT_TRUE(waitUntil(
      *g, [&] { return g->scene() == "uploadcomplete"; }, 1000));
  raceJustRun(*g, race, race.timer, true, false, 6);
  openScene(*g, "upload");
  ASSERT_TRUE(waitUntil(
      *g, [&] { return g->scene() == "uploaderror"; }, 1000));
  g->wait(500);
  maybeShot(*g, "uploaderror-limit");
  const auto texts = sceneTexts(*g);
  const std::string shown =
      std::accumulate(texts.begin(), texts.end(), std::string(),
                      [](const std::string& a, const std::string& b) { return a + b + " "; });
  EXPECT_NE(shown.find("Too many uploads from your address, please try again in 600 s"), std::string::npos)
      << shown;
  EXPECT_GT(imageAlpha(*g, "images/buttryagain.png"), 0);
  EXPECT_LT(imageAlpha(*g, "images/error.png"), 0);
}

TEST_F(Upload, TimeLimitAndMissingIdentityStopItBeforeSending) {
  const auto me = player("Slow");
  auto g = game(signedUpAs(me));
  const auto race = genuine(1);
  raceJustRun(*g, race, 300.01, true, false, 1);
  ASSERT_EQ(g->run("open upload"), "ok");
  g->wait(400);
  EXPECT_EQ(g->scene(), "upload");
  EXPECT_LT(imageAlpha(*g, "images/uploading.png"), 0);
  g->wait(200);
  EXPECT_EQ(g->scene(), "300rule");
  g->wait(500);
  maybeShot(*g, "300rule");
  ASSERT_EQ(g->run("key back"), "ok");
  EXPECT_EQ(g->scene(), "multi");
  EXPECT_FALSE(uploadSent());

  // Exactly 300 seconds is within the limit: the race is sent (the service then judges the time).
  g->ctx().globals.FinalTime = 300;
  openScene(*g, "upload");
  ASSERT_TRUE(waitUntil(
      *g, [&] { return g->scene() != "upload"; }, 1000));
  EXPECT_NE(g->scene(), "300rule");
  EXPECT_TRUE(uploadSent());

  // No identity yet: the sign-up screen instead, 500 ms after opening.
  auto fresh = game();
  raceJustRun(*fresh, race, race.timer, true, false, 1);
  ASSERT_EQ(fresh->run("open upload"), "ok");
  fresh->wait(400);
  EXPECT_GT(imageAlpha(*fresh, "images/uploading.png"), 0);
  maybeShot(*fresh, "upload");
  fresh->wait(200);
  EXPECT_EQ(fresh->scene(), "signup");
}

}  // namespace
}  // namespace dh::testing

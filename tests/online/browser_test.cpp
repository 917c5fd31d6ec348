// The hub and the race browser end to end against the real service: the race list by track
// with paging and the track chooser, the search, a chosen race downloaded into the online race
// settings, and the failures with their alerts.
#include <numeric>

#include "formats/split.hpp"
#include "online/searchrace.hpp"
#include "platform/device/device.hpp"
#include "platform/native/native.hpp"
#include "tests/online/online_fixture.hpp"
#include "tests/support/taps.hpp"

namespace dh::testing {
namespace {

constexpr const char* kFirst = "images/butup2.png";
constexpr const char* kPrevious = "images/butup1.png";
constexpr const char* kNext = "images/butdown1.png";
constexpr const char* kLast = "images/butdown2.png";
constexpr float kInactive = 0.5f;

class Browser : public OnlineTest {
 protected:
  // Players `prefix`1 to `prefix`n, each with one race on `track`, the first fastest.
  void uploadRaces(int n, const std::string& prefix, int track) {
    for (int i = 1; i <= n; ++i) {
      const auto who = player(prefix + std::to_string(i));
      ASSERT_EQ(upload(who, track, 330 - 5 * i).body.substr(0, 3), "ok ") << i;
    }
  }

  // The row numbers (race list) or names shown, top to bottom.
  static std::vector<std::string> shownNumbers(HeadlessGame& g) {
    std::vector<std::string> out;
    for (const auto& t : sceneTexts(g))
      if (!t.empty() && std::isdigit(static_cast<unsigned char>(t[0])) && t.find('.') == std::string::npos)
        out.push_back(t);
    return out;
  }

  static std::string pagingState(HeadlessGame& g) {
    std::string s;
    for (const char* b : {kFirst, kPrevious, kNext, kLast}) s += imageAlpha(g, b) == 1.0f ? "1" : "0";
    return s;
  }
};

std::vector<std::string> numbers(int from, int to) {
  std::vector<std::string> v;
  for (int i = from; i <= to; ++i) v.push_back(std::to_string(i));
  return v;
}

TEST_F(Browser, HubLeadsToEveryOnlineScreen) {
  const auto me = dh::test::signUp(client());
  auto g = game(signedUpAs(me));
  const struct {
    const char* button;
    const char* scene;
    std::optional<bool> createRace;
  } routes[] = {{"images/butdownload.png", "downloadrace", false},
                {"images/butsearch.png", "searchrace", false},
                {"images/butcreate.png", "selecttrack", true},
                {"images/butupdate.png", "update", std::nullopt},
                {"images/butselectcar.png", "selectcar", std::nullopt},
                {"images/butback.png", "menu", std::nullopt}};
  for (const auto& r : routes) {
    openScene(*g, "multi");
    g->ctx().globals.CreateRace.reset();
    ASSERT_TRUE(tapImage(*g, r.button)) << r.button;
    g->wait(100);
    EXPECT_EQ(g->scene(), r.scene) << r.button;
    EXPECT_EQ(g->ctx().globals.CreateRace, r.createRace) << r.button;
    if (std::string(r.scene) == "selecttrack" || std::string(r.scene) == "selectcar") {
      EXPECT_EQ(g->ctx().globals.GameType, "multi");
    }
  }
  openScene(*g, "multi");
  ASSERT_EQ(g->run("key back"), "ok");
  EXPECT_EQ(g->scene(), "menu");

  // The player's name and online car.
  g->profile().setNumber("MultiCarType", 2);
  g->profile().setNumber("MultiCar", 5);
  openScene(*g, "multi");
  EXPECT_TRUE(showsText(*g, "Username: " + me.name));
  EXPECT_GT(imageAlpha(*g, "images/mod5.png"), 0);
}

TEST_F(Browser, RepliesAfterLeavingChangeNothing) {
  ASSERT_EQ(server.terminate(), 0);
  auto g = game();
  for (const char* list : {"downloadrace", "searchrace"}) {
    ASSERT_EQ(g->run(std::string("open ") + list), "ok");
    if (std::string(list) == "searchrace") {
      g->wait(500);
      ASSERT_TRUE(tapImage(*g, "images/butsearchuser.png"));
    }
    // The request is under way; the back key still leaves, and its failure is not shown.
    ASSERT_EQ(g->run("key back"), "ok");
    EXPECT_FALSE(g->platform().native.activityIndicatorShown());
    g->wait(500);
    EXPECT_EQ(g->scene(), "multi");
    EXPECT_EQ(alertShown(*g), "none") << list;
  }
}

TEST_F(Browser, RaceListPagesThroughATrack) {
  uploadRaces(11, "Driver", 3);
  auto g = game([](Profile& p) { p.setNumber("TrackID", 3); });
  openScene(*g, "downloadrace");
  EXPECT_EQ(shownNumbers(*g), numbers(1, 5));
  EXPECT_TRUE(showsText(*g, "Driver1"));  // fastest first
  EXPECT_EQ(pagingState(*g), "0011");
  EXPECT_EQ(imageAlpha(*g, kFirst), kInactive);
  maybeShot(*g, "downloadrace");

  ASSERT_TRUE(tapImage(*g, kNext));
  g->wait(100);
  EXPECT_EQ(shownNumbers(*g), numbers(6, 10));
  EXPECT_EQ(pagingState(*g), "1111");  // 11 / 5 is more than 2

  ASSERT_TRUE(tapImage(*g, kLast));
  g->wait(100);
  EXPECT_EQ(shownNumbers(*g), numbers(11, 11));
  EXPECT_EQ(pagingState(*g), "1100");
  EXPECT_TRUE(showsText(*g, "Driver11"));

  ASSERT_TRUE(tapImage(*g, kFirst));
  g->wait(100);
  EXPECT_EQ(shownNumbers(*g), numbers(1, 5));

  // A failed request puts back the page and the buttons, and the rows keep what they showed.
  ASSERT_TRUE(tapImage(*g, kNext));
  g->wait(100);
  ASSERT_EQ(server.terminate(), 0);
  ASSERT_TRUE(tapImage(*g, kNext));
  g->wait(100);
  EXPECT_EQ(alertShown(*g), "\"Network Error\" \"Error loading data, Please try again.\" \"OK\"");
  ASSERT_EQ(g->run("alert-press OK"), "ok");
  EXPECT_EQ(shownNumbers(*g), numbers(6, 10));
  EXPECT_EQ(pagingState(*g), "1111");
  // So does a failed change of track.
  ASSERT_TRUE(tapImage(*g, "images/butspeedway2.png"));
  g->wait(100);
  ASSERT_EQ(g->run("alert-press OK"), "ok");
  EXPECT_GT(imageAlpha(*g, "images/track3/track.png"), 0);
  EXPECT_GT(imageAlpha(*g, "images/speedway3.png"), 0);
  EXPECT_EQ(shownNumbers(*g), numbers(6, 10));
  EXPECT_EQ(pagingState(*g), "1111");
}

TEST_F(Browser, TrackChooserGoesRoundAndAsksForPageOne) {
  uploadRaces(1, "Tenth", 10);
  uploadRaces(1, "First", 1);
  auto g = game([](Profile& p) { p.setNumber("TrackID", 1); });
  openScene(*g, "downloadrace");
  EXPECT_TRUE(showsText(*g, "First1"));
  ASSERT_TRUE(tapImage(*g, "images/butspeedway1.png"));  // previous of track 1
  g->wait(100);
  EXPECT_GT(imageAlpha(*g, "images/track10/track.png"), 0);
  EXPECT_GT(imageAlpha(*g, "images/speedway10.png"), 0);
  EXPECT_TRUE(showsText(*g, "Tenth1"));
  EXPECT_FALSE(showsText(*g, "First1"));
  ASSERT_TRUE(tapImage(*g, "images/butspeedway2.png"));  // next of track 10
  g->wait(100);
  EXPECT_TRUE(showsText(*g, "First1"));
  ASSERT_TRUE(tapImage(*g, "images/butspeedway2.png"));  // track 2 has no races: rows hidden, no alert
  g->wait(100);
  EXPECT_EQ(alertShown(*g), "none");
  EXPECT_TRUE(shownNumbers(*g).empty());
  EXPECT_EQ(pagingState(*g), "0000");
}

TEST_F(Browser, TappingARaceDownloadsItIntoTheRaceSettings) {
  const auto who = player("Ghosty");
  const dh::test::GenuineDriving driving{.track = 4, .carType = 2, .car = 9};
  const auto race = dh::test::driveGhostRace(driving, 1);
  ASSERT_EQ(client()
                .send(protocol::kUpload, dh::test::genuineUpload(who.id, driving, 1, race, 42))
                .body.substr(0, 3),
            "ok ");
  auto g = game([](Profile& p) { p.setNumber("TrackID", 4); });
  openScene(*g, "downloadrace");
  ASSERT_TRUE(showsText(*g, "Ghosty"));
  // The car picture is a cell of the row like any other.
  ASSERT_TRUE(tapImage(*g, "images/mod9.png"));
  g->wait(100);
  ASSERT_EQ(g->scene(), "download");
  EXPECT_TRUE(g->platform().native.activityIndicatorShown());
  EXPECT_TRUE(g->platform().device.keepAwake());
  maybeShot(*g, "download");
  ASSERT_TRUE(waitUntil(
      *g, [&] { return g->scene() == "multiracesettings"; }, 2000));
  EXPECT_FALSE(g->platform().native.activityIndicatorShown());

  const Globals& gl = g->ctx().globals;
  ASSERT_TRUE(gl.OpGame);
  const std::string joined =
      std::accumulate(gl.OpGame->begin(), gl.OpGame->end(), std::string(),
                      [](const std::string& a, const std::string& b) { return a.empty() ? b : a + "," + b; });
  EXPECT_EQ(joined, race.recording);  // the recording exactly as uploaded
  EXPECT_EQ(gl.OtherCar, 9);
  EXPECT_EQ(gl.CarType, 2);
  EXPECT_EQ(gl.SideID, 2);  // recorded from slot 1
  EXPECT_EQ(gl.CarNumber, 42);
  EXPECT_EQ(gl.CreateRace, false);
  EXPECT_EQ(gl.GoBackMulti, "downloadrace");
  EXPECT_EQ(g->profile().number("TrackID", 0), 4);
  EXPECT_TRUE(g->platform().device.keepAwake());

  g->wait(500);
  EXPECT_GT(imageAlpha(*g, "images/butstartrace.png"), 0);
  EXPECT_EQ(g->profile().number("EngineUpgrade", -1), 0);
  ASSERT_EQ(g->run("key back"), "ok");
  EXPECT_EQ(g->scene(), "downloadrace");
}

TEST_F(Browser, FailedDownloadsReturnToTheHub) {
  const auto me = dh::test::signUp(client());
  auto g = game(signedUpAs(me));
  const std::string alert =
      "\"Network Error\" \"Error trying to download the race. Ensure you have a active data connection and "
      "try "
      "again.\" \"OK\"";
  // A race that is no longer there, then no service at all.
  g->ctx().globals.DownloadRace = 987654;
  openScene(*g, "download");
  ASSERT_EQ(g->run("key back"), "ok");  // does nothing here
  EXPECT_EQ(g->scene(), "download");
  ASSERT_TRUE(waitUntil(
      *g, [&] { return g->scene() == "multi"; }, 2000));
  EXPECT_EQ(alertShown(*g), alert);
  EXPECT_FALSE(g->platform().native.activityIndicatorShown());
  ASSERT_EQ(g->run("alert-press OK"), "ok");

  ASSERT_EQ(server.terminate(), 0);
  openScene(*g, "download");
  ASSERT_TRUE(waitUntil(
      *g, [&] { return g->scene() == "multi"; }, 2000));
  EXPECT_EQ(alertShown(*g), alert);
}

TEST_F(Browser, SearchByName) {
  for (const char* name : {"abc", "abcd", "Zed"}) {
    const auto who = player(name);
    ASSERT_EQ(upload(who, 7).body.substr(0, 3), "ok ");
  }
  auto g = game([](Profile& p) { p.setNumber("TrackID", 2); });
  openScene(*g, "searchrace");
  // Nothing is asked for before the first search.
  g->wait(300);
  EXPECT_EQ(alertShown(*g), "none");
  EXPECT_FALSE(showsText(*g, "abc"));
  ASSERT_EQ(g->run(tap(online::search_layout::kField)), "ok");
  ASSERT_EQ(g->run("type a,b/c"), "ok");
  ASSERT_TRUE(tapImage(*g, "images/butsearchuser.png"));
  g->wait(100);
  EXPECT_TRUE(showsText(*g, "abc"));  // the stripped name is back in the field and in the rows
  EXPECT_TRUE(showsText(*g, "abcd"));
  EXPECT_FALSE(showsText(*g, "Zed"));
  EXPECT_GT(imageAlpha(*g, "images/track7/track.png"), 0);
  maybeShot(*g, "searchrace");

  ASSERT_TRUE(tapImage(*g, "images/track7/track.png"));
  g->wait(100);
  EXPECT_EQ(g->scene(), "download");
  EXPECT_EQ(g->profile().number("TrackID", 0), 7);
  EXPECT_EQ(g->ctx().globals.GoBackMulti, "searchrace");
  EXPECT_NE(g->run("type x"), "ok");  // the name field went with the list
}

TEST_F(Browser, SearchFindingNothingAndPaging) {
  uploadRaces(6, "Racer", 5);
  auto g = game();
  openScene(*g, "searchrace");
  ASSERT_EQ(g->run(tap(online::search_layout::kField)), "ok");
  ASSERT_EQ(g->run("type nobody"), "ok");
  ASSERT_EQ(g->run("submit"), "ok");  // only puts the keyboard away
  EXPECT_EQ(alertShown(*g), "none");
  ASSERT_TRUE(tapImage(*g, "images/butsearchuser.png"));
  g->wait(100);
  EXPECT_EQ(alertShown(*g),
            "\"No Races Found\" \"No races found with that UserName, Please try again.\" \"OK\"");
  ASSERT_EQ(g->run("alert-press OK"), "ok");

  ASSERT_EQ(g->run(tap(online::search_layout::kField)), "ok");
  ASSERT_EQ(g->run("type Racer"), "ok");
  ASSERT_TRUE(tapImage(*g, "images/butsearchuser.png"));
  g->wait(100);
  EXPECT_TRUE(showsText(*g, "Racer5"));
  EXPECT_FALSE(showsText(*g, "Racer6"));
  EXPECT_EQ(pagingState(*g), "0011");
  ASSERT_TRUE(tapImage(*g, kNext));  // the next page has its own path
  g->wait(100);
  EXPECT_TRUE(showsText(*g, "Racer6"));
  EXPECT_FALSE(showsText(*g, "Racer1"));
  EXPECT_EQ(pagingState(*g), "1100");

  // Searching again starts from the first page of the name.
  ASSERT_TRUE(tapImage(*g, "images/butsearchuser.png"));
  g->wait(100);
  EXPECT_TRUE(showsText(*g, "Racer1"));
  EXPECT_EQ(pagingState(*g), "0011");
  ASSERT_TRUE(tapImage(*g, kLast));
  g->wait(100);
  EXPECT_TRUE(showsText(*g, "Racer6"));
  EXPECT_EQ(pagingState(*g), "1100");

  // A failed search keeps the page and the buttons.
  ASSERT_EQ(server.terminate(), 0);
  ASSERT_TRUE(tapImage(*g, kFirst));
  g->wait(100);
  EXPECT_EQ(alertShown(*g), "\"Network Error\" \"Error loading data, Please try again.\" \"OK\"");
  ASSERT_EQ(g->run("alert-press OK"), "ok");
  EXPECT_TRUE(showsText(*g, "Racer6"));
  EXPECT_EQ(pagingState(*g), "1100");

  ASSERT_EQ(g->run("key back"), "ok");
  g->wait(500);
  EXPECT_EQ(g->scene(), "multi");
  EXPECT_NE(g->run("type x"), "ok");
}

}  // namespace
}  // namespace dh::testing

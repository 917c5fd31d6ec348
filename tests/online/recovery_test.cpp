// An online account taken to another device with its recovery code, against the real service:
// the code shows only when asked for, with its warning; the screen is reached from the info
// screen without an account; on a second device a mistyped code and an unknown account are
// each refused and change nothing, and the right code alone makes the second device race as
// that account, under its name, without a sign-up of its own.
#include "online/account_screen.hpp"
#include "online/protocol/recovery_code.hpp"
#include "server/store/store_factory.hpp"
#include "tests/online/online_fixture.hpp"
#include "tests/support/taps.hpp"

namespace dh::testing {
namespace {

using namespace online::recovery_layout;

// Where the info screen's way to the recovery screen is.
constexpr Point kInfoRecovery{356, 302};

class Recovery : public OnlineTest {
 protected:
  // The players the service's store holds now.
  long playersInStore() {
    std::string error;
    auto stores = server::openStores(server.ownDatabase()->address(), 1, error);
    EXPECT_TRUE(stores) << error;
    if (!stores) return -1;
    const auto count = stores->races->userCount();
    EXPECT_TRUE(count);
    return count.value_or(-1);
  }
};

// Types a code into the recovery screen and taps Enter; returns once an alert is up.
void enterCode(HeadlessGame& game, const std::string& code) {
  ASSERT_EQ(game.run(tap(kCodeField)), "ok");
  if (!code.empty()) ASSERT_EQ(game.run("type \"" + code + "\""), "ok");
  ASSERT_EQ(game.run(tap(kEnterAt)), "ok");
  waitUntil(game, [&game] { return alertShown(game) != "none"; });
}

bool alertIs(HeadlessGame& game, const std::string& title) {
  return alertShown(game).rfind("\"" + title + "\"", 0) == 0;
}

TEST_F(Recovery, TheCodeShowsOnlyWhenAskedForWithItsWarning) {
  const auto me = dh::test::signUp(client());
  auto g = game(signedUpAs(me));
  openScene(*g, "update");
  ASSERT_EQ(g->run(tap(online::account_layout::kRecovery)), "ok");
  g->wait(500);
  ASSERT_EQ(g->scene(), "recovery");
  const std::string code = online::recoveryCode(std::stoll(me.id));
  EXPECT_FALSE(showsText(*g, code)) << "hidden until asked for";
  ASSERT_EQ(g->run(tap(kCodeAt)), "ok");
  EXPECT_TRUE(showsText(*g, code));
  bool warned = false;
  for (const std::string& t : sceneTexts(*g))
    warned = warned || t.find("key to your online account") != std::string::npos;
  EXPECT_TRUE(warned);
  maybeShot(*g, "recovery-code");
  ASSERT_EQ(g->run("key back"), "ok");
  g->wait(500);
  EXPECT_EQ(g->scene(), "multi");
}

// From the menu by the info screen, on a device that never went online: the screen says there is
// no code to show, asks the service nothing, and Back and the back key go back to the info screen.
TEST_F(Recovery, TheInfoScreenLeadsThereWithoutAnAccount) {
  const long before = playersInStore();
  auto g = game();
  ASSERT_TRUE(tapImage(*g, "images/butinfo.png"));
  g->wait(500);
  ASSERT_EQ(g->scene(), "info");
  ASSERT_EQ(g->run(tap(kInfoRecovery)), "ok");
  g->wait(500);
  ASSERT_EQ(g->scene(), "recovery");
  EXPECT_TRUE(showsText(*g, "This device has no online account yet."));
  ASSERT_EQ(g->run(tap(kCodeAt)), "ok");
  EXPECT_EQ(alertShown(*g), "none");
  maybeShot(*g, "recovery-no-account");
  for (const std::string& back : {std::string("key back"), kTapBack}) {
    SCOPED_TRACE(back);
    ASSERT_EQ(g->run(back), "ok");
    g->wait(500);
    EXPECT_EQ(g->scene(), "info");
    ASSERT_EQ(g->run(tap(kInfoRecovery)), "ok");
    g->wait(500);
    ASSERT_EQ(g->scene(), "recovery");
  }
  EXPECT_EQ(g->profile().number("UserID", 0), 0);
  EXPECT_EQ(playersInStore(), before);
}

TEST_F(Recovery, AnotherDeviceTakesTheAccountWithItsCode) {
  const auto me = dh::test::signUp(client());
  ASSERT_EQ(dh::test::changeName(client(), me.id, "Ana Katos"), "0");
  const std::string code = online::recoveryCode(std::stoll(me.id));
  std::string slip = code;
  slip[2] = slip[2] == '7' ? '8' : '7';
  const std::string unknown = online::recoveryCode(123456789);  // a good code no sign-up handed out

  // The second device has an account of its own already (it signed up once).
  const auto second = dh::test::signUp(client());
  auto g = game(signedUpAs(second));
  struct Try {
    std::string code, alert;
  };
  const Try refused[] = {
      {slip, "Recovery Code"},
      {"", "Recovery Code"},
      {unknown, "No Such Account"},
  };
  for (const Try& t : refused) {
    SCOPED_TRACE(t.code);
    openScene(*g, "recovery");
    enterCode(*g, t.code);
    if (alertIs(*g, "Replace This Account?")) {
      ASSERT_EQ(g->run("alert-press Replace"), "ok");
      waitUntil(*g, [&g] { return alertShown(*g) != "none"; });
    }
    EXPECT_TRUE(alertIs(*g, t.alert)) << "shown: " << alertShown(*g);
    ASSERT_EQ(g->run("alert-press OK"), "ok");
    EXPECT_EQ(g->profile().number("UserID", 0), std::stod(second.id)) << "nothing changed";
    EXPECT_EQ(*g->profile().text("UserName"), second.name);
  }

  // Cancel keeps the device's own account.
  openScene(*g, "recovery");
  enterCode(*g, code);
  ASSERT_TRUE(alertIs(*g, "Replace This Account?")) << alertShown(*g);
  ASSERT_EQ(g->run("alert-press Cancel"), "ok");
  g->wait(300);
  EXPECT_EQ(g->profile().number("UserID", 0), std::stod(second.id));

  // The code in other letters, with spaces for dashes, as a player may type it.
  std::string typed = code;
  for (char& c : typed) c = c == '-' ? ' ' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  enterCode(*g, typed);
  ASSERT_TRUE(alertIs(*g, "Replace This Account?")) << alertShown(*g);
  ASSERT_EQ(g->run("alert-press Replace"), "ok");
  waitUntil(*g, [&g] { return alertShown(*g) != "none"; });
  EXPECT_TRUE(alertIs(*g, "Account Restored")) << alertShown(*g);
  ASSERT_EQ(g->run("alert-press OK"), "ok");
  g->wait(500);
  EXPECT_EQ(g->scene(), "multi");
  EXPECT_EQ(g->profile().number("UserID", 0), std::stod(me.id));
  EXPECT_EQ(*g->profile().text("UserName"), "Ana Katos") << "the account's name, as the service keeps it";
}

// A device that never went online enters a code from the info screen: it signs up nowhere (the
// service holds as many players afterwards), takes the account's name from the service, and
// its next upload is that account's race.
TEST_F(Recovery, AFreshDeviceRacesAsTheAccountWithoutSigningUp) {
  const auto me = dh::test::signUp(client());
  ASSERT_EQ(dh::test::changeName(client(), me.id, "Ilse Varga"), "0");
  const long before = playersInStore();
  ASSERT_GT(before, 0);

  auto g = game();
  ASSERT_TRUE(tapImage(*g, "images/butinfo.png"));
  g->wait(500);
  ASSERT_EQ(g->run(tap(kInfoRecovery)), "ok");
  g->wait(500);
  ASSERT_EQ(g->scene(), "recovery");
  enterCode(*g, online::recoveryCode(std::stoll(me.id)));
  EXPECT_TRUE(alertIs(*g, "Account Restored")) << alertShown(*g);
  EXPECT_NE(alertShown(*g).find("Ilse Varga"), std::string::npos) << alertShown(*g);
  maybeShot(*g, "recovery-restored");
  ASSERT_EQ(g->run("alert-press OK"), "ok");
  g->wait(500);
  EXPECT_EQ(g->scene(), "multi");
  EXPECT_EQ(playersInStore(), before) << "no sign-up on the way";
  EXPECT_EQ(g->profile().number("UserID", 0), std::stod(me.id));
  EXPECT_EQ(*g->profile().text("UserName"), "Ilse Varga");

  const auto race = genuine(5);
  raceJustRun(*g, race, race.timer, true, false, 5);
  openScene(*g, "upload");
  ASSERT_TRUE(waitUntil(
      *g, [&] { return g->scene() == "uploadcomplete"; }, 3000))
      << g->scene();
  const auto listed = raceList(5, 1);
  ASSERT_EQ(listed.entries.size(), 1u);
  EXPECT_EQ(listed.entries[0].userName, "Ilse Varga");
  EXPECT_EQ(playersInStore(), before);
}

}  // namespace
}  // namespace dh::testing

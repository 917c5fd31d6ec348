// An online account taken to another device with its recovery code, against the real service:
// the code shows only when asked for, with its warning; on a second device a mistyped code, an
// unknown account and a stranger's name are each refused and change nothing, and the right
// code with the account's own name makes the second device race as that account.
#include "online/account_screen.hpp"
#include "online/protocol/recovery_code.hpp"
#include "tests/online/online_fixture.hpp"
#include "tests/support/taps.hpp"

namespace dh::testing {
namespace {

using namespace online::recovery_layout;

class Recovery : public OnlineTest {};

// Types a code and a name into the recovery screen and taps Enter; returns once the reply is in.
void enterAccount(HeadlessGame& game, const std::string& code, const std::string& name) {
  ASSERT_EQ(game.run(tap(kCodeField)), "ok");
  ASSERT_EQ(game.run("type \"" + code + "\""), "ok");
  ASSERT_EQ(game.run(tap(kNameField)), "ok");
  ASSERT_EQ(game.run("type \"" + name + "\""), "ok");
  ASSERT_EQ(game.run(tap(kEnterAt)), "ok");
  waitUntil(game, [&game] { return alertShown(game) != "none"; });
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

TEST_F(Recovery, AnotherDeviceTakesTheAccountWithItsCodeAndName) {
  const auto me = dh::test::signUp(client());
  ASSERT_EQ(dh::test::changeName(client(), me.id, "Ana Katos"), "0");
  const auto stranger = dh::test::signUp(client());
  ASSERT_EQ(dh::test::changeName(client(), stranger.id, "Someone Else"), "0");
  const std::string code = online::recoveryCode(std::stoll(me.id));
  std::string slip = code;
  slip[2] = slip[2] == '7' ? '8' : '7';
  const std::string unknown = online::recoveryCode(123456789);  // a good code no sign-up handed out

  // The second device has an account of its own already (it signed up once).
  const auto second = dh::test::signUp(client());
  auto g = game(signedUpAs(second));
  struct Try {
    std::string code, name, alert;
  };
  const Try refused[] = {
      {slip, "Ana Katos", "\"Recovery Code\""},
      {code, "", "\"Driver Name\""},
      {unknown, "Nobody Yet", "\"No Such Account\""},
      {code, "Someone Else", "\"Not That Account's Name\""},
  };
  for (const Try& t : refused) {
    SCOPED_TRACE(t.code + " " + t.name);
    openScene(*g, "recovery");
    enterAccount(*g, t.code, t.name);
    if (alertShown(*g).find("Replace This Account?") != std::string::npos) {
      ASSERT_EQ(g->run("alert-press Replace"), "ok");
      waitUntil(*g, [&g] { return alertShown(*g) != "none"; });
    }
    EXPECT_EQ(alertShown(*g).rfind(t.alert, 0), 0u) << "shown: " << alertShown(*g);
    ASSERT_EQ(g->run("alert-press OK"), "ok");
    EXPECT_EQ(g->profile().number("UserID", 0), std::stod(second.id)) << "nothing changed";
  }

  openScene(*g, "recovery");
  enterAccount(*g, code, "ana katos");  // the name as the service keeps it, in other letters
  EXPECT_NE(alertShown(*g).find("Replace This Account?"), std::string::npos);
  ASSERT_EQ(g->run("alert-press Replace"), "ok");
  waitUntil(*g, [&g] { return alertShown(*g) != "none"; });
  EXPECT_EQ(alertShown(*g).rfind("\"Account Restored\"", 0), 0u) << alertShown(*g);
  ASSERT_EQ(g->run("alert-press OK"), "ok");
  g->wait(500);
  EXPECT_EQ(g->scene(), "multi");
  EXPECT_EQ(g->profile().number("UserID", 0), std::stod(me.id));
  EXPECT_EQ(*g->profile().text("UserName"), "ana katos");
}

}  // namespace
}  // namespace dh::testing

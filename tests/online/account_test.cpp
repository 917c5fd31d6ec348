// The online account end to end: the sign-up screen gets an identity from the real service,
// names are changed, taken and emptied, and failures give their alerts.
#include "online/account_screen.hpp"
#include "platform/native/native.hpp"
#include "tests/online/online_fixture.hpp"
#include "tests/support/taps.hpp"

namespace dh::testing {
namespace {

constexpr const char* kEnter = "images/butenter.png";

class Account : public OnlineTest {};

// Types into the name field and taps Enter; returns once the reply is in.
void enterName(HeadlessGame& game, const std::string& typed) {
  ASSERT_EQ(game.run(tap(online::account_layout::kField)), "ok");  // the name field
  ASSERT_EQ(game.run("type \"" + typed + "\""), "ok");
  ASSERT_TRUE(tapImage(game, kEnter));
  game.wait(100);
}

TEST_F(Account, SignUpFromTheMenuThenAChosenName) {
  auto g = game();
  ASSERT_EQ(g->scene(), "menu");
  ASSERT_TRUE(tapImage(*g, "images/butmulti.png"));
  g->wait(500);
  ASSERT_EQ(g->scene(), "signup");
  // The reply is in: an identity and the service's proposed name, stored at once.
  const double id = g->profile().number("UserID", 0);
  ASSERT_GT(id, 0);
  const std::string proposed = *g->profile().text("UserName");
  // "Player" and digits that say nothing of the identity; the game keeps the proposal.
  EXPECT_EQ(proposed.substr(0, 6), "Player");
  EXPECT_EQ(proposed.size(), 16u);
  EXPECT_EQ(proposed.find_first_not_of("0123456789", 6), std::string::npos) << proposed;
  EXPECT_EQ(proposed.find(std::to_string(static_cast<long long>(id))), std::string::npos) << proposed;
  EXPECT_EQ(proposed.find(std::to_string(100 + static_cast<long long>(id))), std::string::npos) << proposed;
  EXPECT_EQ(*g->profile().text("ProposedName"), proposed);
  EXPECT_FALSE(g->platform().native.activityIndicatorShown());
  EXPECT_GT(imageAlpha(*g, kEnter), 0);
  maybeShot(*g, "signup");

  enterName(*g, "O'Neil/2,x");
  EXPECT_EQ(alertShown(*g), "none");
  EXPECT_EQ(g->scene(), "multi");
  EXPECT_EQ(*g->profile().text("UserName"), "ONeil2x");
  // The service took the stripped name: another player cannot have it.
  const auto other = dh::test::signUp(client());
  EXPECT_NE(dh::test::changeName(client(), other.id, "oneil2X"), "0");
  g->wait(500);
  EXPECT_TRUE(showsText(*g, "Username: ONeil2x"));
  // The next visit goes straight to the hub.
  openScene(*g, "menu");
  ASSERT_TRUE(tapImage(*g, "images/butmulti.png"));
  g->wait(500);
  EXPECT_EQ(g->scene(), "multi");
}

TEST_F(Account, TakenAndEmptyNamesOnTheChangeNameScreen) {
  player("Ann Lee");
  const auto me = dh::test::signUp(client());
  auto g = game(signedUpAs(me));
  openScene(*g, "multi");
  ASSERT_TRUE(tapImage(*g, "images/butupdate.png"));
  g->wait(500);
  ASSERT_EQ(g->scene(), "update");
  maybeShot(*g, "update");

  enterName(*g, "ann lee");
  EXPECT_EQ(alertShown(*g),
            "\"Username Taken\" \"The Username has already been used, please select a different Username.\" "
            "\"OK\"");
  EXPECT_EQ(g->scene(), "update");
  EXPECT_EQ(*g->profile().text("UserName"), me.name);
  EXPECT_FALSE(g->platform().native.activityIndicatorShown());
  ASSERT_EQ(g->run("alert-press OK"), "ok");

  // A profile from before the proposal was kept: an empty name is accepted as the service's
  // default name, which this player still has, and the profile keeps it.
  enterName(*g, "");
  EXPECT_EQ(g->scene(), "multi");
  EXPECT_EQ(*g->profile().text("UserName"), me.name);
  EXPECT_NE(me.name, "Player" + std::to_string(100 + std::stoll(me.id)));
}

// Both sides give an accepted empty name the name the sign-up proposed, after any other name.
TEST_F(Account, AnEmptyNameGivesBackTheProposedNameOnBothSides) {
  auto g = game();
  openScene(*g, "signup");
  g->wait(500);
  ASSERT_EQ(g->scene(), "signup");
  const std::string proposed = *g->profile().text("UserName");
  enterName(*g, "Zed Racer");
  ASSERT_EQ(*g->profile().text("UserName"), "Zed Racer");
  openScene(*g, "update");
  enterName(*g, "");
  EXPECT_EQ(g->scene(), "multi");
  EXPECT_EQ(*g->profile().text("UserName"), proposed);
  // The service holds the same name: another player cannot take it, and the chosen one is free.
  const auto other = dh::test::signUp(client());
  EXPECT_NE(dh::test::changeName(client(), other.id, proposed), "0");
  EXPECT_EQ(dh::test::changeName(client(), other.id, "Zed Racer"), "0");
}

TEST_F(Account, BackLeavesTheNameAsItWas) {
  const auto me = dh::test::signUp(client());
  auto g = game(signedUpAs(me));
  openScene(*g, "update");
  ASSERT_EQ(g->run(tap(online::account_layout::kField)), "ok");
  ASSERT_EQ(g->run("type \"Someone Else\""), "ok");
  ASSERT_EQ(g->run("key back"), "ok");
  g->wait(500);
  EXPECT_EQ(g->scene(), "multi");
  EXPECT_EQ(*g->profile().text("UserName"), me.name);
  // The field went with the screen: no text field is left to type into.
  EXPECT_NE(g->run("type x"), "ok");
}

TEST_F(Account, SignUpKeptWhenThePlayerLeavesBeforeTheReply) {
  auto g = game();
  ASSERT_EQ(g->run("open signup"), "ok");
  // The request is under way; the device back key still acts.
  ASSERT_EQ(g->run("key back"), "ok");
  g->wait(600);
  EXPECT_EQ(g->scene(), "menu");
  EXPECT_EQ(alertShown(*g), "none");
  EXPECT_FALSE(g->platform().native.activityIndicatorShown());
  EXPECT_GT(g->profile().number("UserID", 0), 0);
}

TEST_F(Account, AnIdentityIsNeverReplaced) {
  const auto me = dh::test::signUp(client());
  auto g = game(signedUpAs(me));
  openScene(*g, "signup");
  EXPECT_EQ(g->profile().number("UserID", 0), std::stod(me.id));
  EXPECT_GT(imageAlpha(*g, kEnter), 0);
  enterName(*g, "Keeper");
  EXPECT_EQ(g->scene(), "multi");
  EXPECT_EQ(*g->profile().text("UserName"), "Keeper");
}

TEST_F(Account, DeadServer) {
  auto g = game({}, false);
  ASSERT_TRUE(tapImage(*g, "images/butmulti.png"));
  g->wait(200);
  EXPECT_EQ(
      alertShown(*g),
      "\"Network Error\" \"Error trying to connect. Please check your connection and try again.\" \"OK\"");
  g->wait(500);
  EXPECT_EQ(g->scene(), "menu");
  EXPECT_EQ(g->profile().number("UserID", -1), 0);
  EXPECT_FALSE(g->platform().native.activityIndicatorShown());
  ASSERT_EQ(g->run("alert-press OK"), "ok");

  // A change of name that cannot reach the service keeps the screen and the name.
  g->profile().setNumber("UserID", 57);
  g->profile().setText("UserName", "Player157");
  openScene(*g, "update");
  enterName(*g, "Nobody");
  EXPECT_EQ(
      alertShown(*g),
      "\"Network Error\" \"Error trying to update username. Please check your connection and try again.\" "
      "\"OK\"");
  EXPECT_EQ(g->scene(), "update");
  EXPECT_EQ(*g->profile().text("UserName"), "Player157");
}

// The service's own refusals (here its per-address limits) are shown with its reason, not as
// a taken name or a dead connection.
TEST_F(Account, LimitsOfTheServiceShowTheirReason) {
  const auto me = dh::test::signUp(client());
  ASSERT_EQ(server.terminate(), 0);
  ASSERT_TRUE(server.start({"--rate", "signup=0/600", "--rate", "name=1/600"}));
  auto g = game(signedUpAs(me));
  openScene(*g, "update");
  enterName(*g, "First Try");
  EXPECT_EQ(g->scene(), "multi");
  openScene(*g, "update");
  enterName(*g, "Second Try");
  EXPECT_EQ(alertShown(*g),
            "\"Request Refused\" \"Too many name changes from your address, please try again in "
            "600 s\" \"OK\"");
  EXPECT_EQ(g->scene(), "update");
  EXPECT_EQ(*g->profile().text("UserName"), "First Try");
  ASSERT_EQ(g->run("alert-press OK"), "ok");

  ASSERT_EQ(server.terminate(), 0);
  ASSERT_TRUE(server.start({"--rate", "signup=1/600"}));
  auto fresh = game();
  ASSERT_EQ(dh::test::HttpClient(server.port()).send(protocol::kSignUp, dh::test::signUpFields()).status,
            200);  // the address's one sign-up is used
  ASSERT_EQ(fresh->run("open signup"), "ok");
  fresh->wait(200);
  EXPECT_EQ(alertShown(*fresh),
            "\"Request Refused\" \"Too many sign-ups from your address, please try again in 600 s\" \"OK\"");
  fresh->wait(500);
  EXPECT_EQ(fresh->scene(), "menu");
  EXPECT_EQ(fresh->profile().number("UserID", -1), 0);
}

}  // namespace
}  // namespace dh::testing

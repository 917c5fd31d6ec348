/*
 * Runs the coin count-up frame by frame and watches the reward lines, the coin panel and the
 * beep's audio channel together. Each test takes a game, group and panel from the bench, makes its
 * lines there, hands them to a count-up and calls start; from then on the game's frames move the
 * coins.
 */
#include "shell/widgets/coin_countup.hpp"

#include <gtest/gtest.h>

#include "shell/app_context.hpp"
#include "tests/support/garage_game.hpp"

namespace dh::testing {
namespace {

// The count-up on a bare group, as another results screen would use it.
struct CountUpBench {
  // Must stay the first member: group and panel are initialised from it, in order of declaration.
  GarageGame game{[](Profile& p) { p.setNumber("Coins", 300); }};
  Group& group = *game.ctx().platform.stage.newGroup(game.platform().sceneLayer);
  furniture::CoinPanel panel{game.ctx(), group};

  widgets::RewardLine line(double amount) {
    return widgets::RewardLine(game.ctx(), group, "Line:", amount, {100, 100});
  }
  std::string beep(int channel) {
    // A channel that is not playing gives "", so a file name left on it is not taken for a beep.
    const ChannelState s = game.platform().audio.channel(channel);
    return s.playing ? s.file : "";
  }
};

TEST(CoinCountUp, OneLineOnTheFinalsChannel) {
  CountUpBench b;
  widgets::RewardLine payout = b.line(3500);
  widgets::CoinCountUp count(b.game.ctx(), b.panel, 300, {&payout}, {.beepChannel = 5});
  count.start();
  EXPECT_NE(b.beep(5).find("beep"), std::string::npos);
  EXPECT_EQ(b.beep(4), "");
  // One frame moves 100 coins: the line drops from 3,500 to 3,400 and the panel rises from 300 to
  // 400. The 34 frames that follow complete the 35 steps, and the line then shows its full amount
  // again.
  b.game.run("frames 1");
  EXPECT_EQ(payout.amountText()->text(), "3,400");
  EXPECT_EQ(b.panel.text()->text(), "400");
  b.game.run("frames 34");
  EXPECT_TRUE(count.finished());
  EXPECT_EQ(payout.amountText()->text(), "3,500");
  EXPECT_EQ(b.panel.text()->text(), "3,800");
  EXPECT_EQ(b.beep(5), "");
}

TEST(CoinCountUp, NothingToPayCountsNothingAndBeepsOnlyIfAsked) {
  for (bool beepAnyway : {false, true}) {
    SCOPED_TRACE(beepAnyway);
    CountUpBench b;
    // Two empty lines still take two frames, so the count is unfinished after the first.
    widgets::RewardLine place = b.line(0), lap = b.line(0);
    widgets::CoinCountUp count(b.game.ctx(), b.panel, 300, {&place, &lap},
                               {.beepWhenNothingToPay = beepAnyway});
    count.start();
    EXPECT_EQ(!b.beep(4).empty(), beepAnyway);
    b.game.run("frames 1");
    EXPECT_FALSE(count.finished());
    b.game.run("frames 1");
    EXPECT_TRUE(count.finished());
    EXPECT_EQ(b.panel.text()->text(), "300");
    EXPECT_EQ(place.amountText()->text(), "0");
    EXPECT_EQ(b.beep(4), "");
  }
}

TEST(CoinCountUp, StopEndsTheStepsAndTheBeep) {
  CountUpBench b;
  widgets::RewardLine payout = b.line(2000);
  widgets::CoinCountUp count(b.game.ctx(), b.panel, 300, {&payout});
  count.start();
  b.game.run("frames 3");
  // Three steps have moved 300 coins. Stopping freezes both texts there, without restoring the
  // line's full amount, and does not count as finishing.
  count.stop();
  b.game.run("frames 30");
  EXPECT_EQ(b.panel.text()->text(), "600");
  EXPECT_EQ(payout.amountText()->text(), "1,700");
  EXPECT_EQ(b.beep(4), "");
  EXPECT_FALSE(count.finished());
}

}  // namespace
}  // namespace dh::testing

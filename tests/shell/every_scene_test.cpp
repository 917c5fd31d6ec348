#include <gtest/gtest.h>

#include "tests/support/headless_game.hpp"
#include "tests/support/log_capture.hpp"

namespace dh::testing {
namespace {

// Every registered scene opens headless, lives a few seconds and draws, whatever the
// profile holds at first launch, and asks for no picture that is not there.
TEST(EveryScene, OpensRunsAndDraws) {
  const auto names = registeredScenes();
  ASSERT_FALSE(names.empty());
  const auto shots = freshDataDir("shots");
  for (const auto& name : names) {
    LogCapture log;
    HeadlessGame game({.ads = AdFill::None});
    EXPECT_EQ(game.run("open " + name), "ok") << name;
    EXPECT_EQ(game.scene(), name);
    game.wait(1000);
    const auto file = shots / (name + ".png");
    EXPECT_EQ(game.run("shot " + file.string()), "ok") << name;
    EXPECT_GT(std::filesystem::file_size(file), 1000u) << name;
    game.wait(3000);
    EXPECT_EQ(log.count("missing image file"), 0) << name << "\n" << log.text();
  }
}

}  // namespace
}  // namespace dh::testing

// The runner's command table: every command is found by its name and answers a call it does
// not take with its own usage; anything else is an unknown command.
#include <gtest/gtest.h>

#include <set>

#include "game/runner/script_runner.hpp"
#include "tests/support/headless_game.hpp"

namespace dh::testing {
namespace {

// Names must be unique because a lookup by name can reach just one entry; insert reports false on
// the second of two equal names.
TEST(RunnerCommands, EveryNameIsFoundOnceAndItsUsageBeginsWithIt) {
  std::set<std::string_view> names;
  for (const RunnerCommand& c : ScriptRunner::commands()) {
    EXPECT_TRUE(names.insert(c.name).second) << c.name;
    // Compares addresses, not contents: the lookup must return the very entry of the table, so
    // commands() has to hand out the same storage on each call.
    EXPECT_EQ(ScriptRunner::findCommand(c.name), &c) << c.name;
    EXPECT_EQ(c.usage.substr(0, c.name.size()), c.name) << "the usage begins with the name";
  }
  // Lookup is case-sensitive, and an empty name matches nothing.
  EXPECT_EQ(ScriptRunner::findCommand("Wait"), nullptr);
  EXPECT_EQ(ScriptRunner::findCommand(""), nullptr);
}

TEST(RunnerCommands, AWrongCallAnswersTheCommandsOwnUsage) {
  HeadlessGame game;
  // one wrong call of every command that takes words, each answered with its own usage
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"wait", "wait MS"},
      {"wait -5", "wait MS"},
      {"frames x", "frames N"},
      {"tap 1", "tap X Y"},
      {"touch hover 1 2", "touch began|moved|ended X Y [ID]"},
      {"key", "key NAME"},
      {"keydown", "keydown NAME"},
      {"keyup a b", "keyup NAME"},
      {"pad button zz down",
       "pad button a|b|x|y|start|left|right|up|down down|up, pad axis leftx|lefty|lefttrigger|righttrigger "
       "VALUE, "
       "pad unplug"},
      {"type", "type TEXT"},
      {"alert-press", "alert-press LABEL"},
      {"open", "open SCENE"},
      {"get", "get KEY"},
      {"set Coins number", "set KEY number|boolean|text VALUE"},
      {"remove", "remove KEY"},
      {"global", "global NAME"},
      {"set-global GameType", "set-global NAME TYPE VALUE"},
      {"shot", "shot FILE"},
      {"window 800", "window WxH"},
      {"window 0x300", "window WxH"},
      {"window 800x", "window WxH"},
      {"window 800x300x2", "window WxH"},
      {"autopilot maybe", "autopilot on|off"},
  };
  // Gathers the first word of each call, so "pad button zz down" covers "pad"; the loop after the
  // cases uses it to find commands that have none.
  std::set<std::string> covered;
  for (const auto& [call, usage] : cases) {
    // The whole answer is compared, so a changed usage text in the command table must be changed
    // in the cases too.
    EXPECT_EQ(game.run(call), "error: usage: " + usage) << call;
    covered.insert(splitCommand(call)[0]);
  }
  for (const RunnerCommand& c : ScriptRunner::commands()) {
    // A usage equal to the bare name means the command takes no words, so it needs no case here.
    if (c.usage != c.name)
      EXPECT_TRUE(covered.count(std::string(c.name))) << c.name << " takes words: add a case";
  }
  // Only the first word is quoted back, without its arguments.
  EXPECT_EQ(game.run("bogus 1 2"), "error: unknown command \"bogus\"");
  // Well-formed calls still succeed after all the refused ones in the same game.
  EXPECT_EQ(game.run("keydown left"), "ok");
  EXPECT_EQ(game.run("keyup left"), "ok");
}

TEST(RunnerCommands, HelpListsEveryUsageOnOneLine) {
  HeadlessGame game;
  const std::string help = game.run("help");
  EXPECT_EQ(help.find('\n'), std::string::npos);
  for (const RunnerCommand& c : ScriptRunner::commands())
    EXPECT_NE(help.find(std::string(c.usage)), std::string::npos) << c.usage;
}

}  // namespace
}  // namespace dh::testing

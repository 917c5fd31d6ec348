#pragma once
// The headless runner: reads commands one a line and answers each on one line ("ok" for an
// action, the answer for a query, "error: ..." for a bad command). Anyone can drive the game
// from a shell with it, and the scene tests stand on it.
#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backends/headless/headless_screen.hpp"
#include "shell/app_context.hpp"

namespace dh {

// Splits a command line into words; a word in double quotes may hold spaces or be empty.
std::vector<std::string> splitCommand(const std::string& line);
// A word in double quotes, as the answers show texts and labels.
std::string quoteWord(const std::string& word);

class ScriptRunner;
using CommandWords = std::vector<std::string>;
// A command's answer line; nullopt for a call the command does not take, which answers
// "error: usage: " and the command's usage.
using CommandAnswer = std::optional<std::string>;

// One runner command: its name, how it is called, what it does (for the README's table; empty
// to share the row above) and the member of ScriptRunner that answers it.
struct RunnerCommand {
  std::string_view name;
  std::string_view usage;
  std::string_view does;
  CommandAnswer (ScriptRunner::*handler)(const CommandWords& words);
};

// The commands as the README's table: "| command | does |" and a row for each group.
std::string runnerCommandTable();

class ScriptRunner {
 public:
  ScriptRunner(AppContext& ctx, HeadlessScreen& screen, int scale);

  // Runs one command and returns its answer line (empty for "quit" and blank lines).
  std::string execute(const std::string& line);
  bool quitRequested() const { return quit_; }
  // Reads and answers commands until "quit" or the end of the input.
  void run(std::istream& in, std::ostream& out);

  // Advances the virtual clock by ms, running whole frames.
  void wait(double ms);

  // Every command, in the order of the README's table (runner_commands.cpp).
  static std::span<const RunnerCommand> commands();
  static const RunnerCommand* findCommand(std::string_view name);

 private:
  std::string runCommand(const CommandWords& w);

  // The commands (runner_commands.cpp), each answering one call.
  CommandAnswer quitCommand(const CommandWords& w);
  CommandAnswer waitCommand(const CommandWords& w);
  CommandAnswer framesCommand(const CommandWords& w);
  CommandAnswer tapCommand(const CommandWords& w);
  CommandAnswer touchCommand(const CommandWords& w);
  CommandAnswer keyCommand(const CommandWords& w);
  CommandAnswer keyDownUpCommand(const CommandWords& w);
  CommandAnswer padCommand(const CommandWords& w);
  CommandAnswer focusCommand(const CommandWords& w);
  CommandAnswer typeCommand(const CommandWords& w);
  CommandAnswer submitCommand(const CommandWords& w);
  CommandAnswer alertCommand(const CommandWords& w);
  CommandAnswer alertPressCommand(const CommandWords& w);
  CommandAnswer sceneCommand(const CommandWords& w);
  CommandAnswer openCommand(const CommandWords& w);
  CommandAnswer scenesCommand(const CommandWords& w);
  CommandAnswer getCommand(const CommandWords& w);
  CommandAnswer setCommand(const CommandWords& w);
  CommandAnswer removeCommand(const CommandWords& w);
  CommandAnswer globalCommand(const CommandWords& w);
  CommandAnswer setGlobalCommand(const CommandWords& w);
  CommandAnswer textsCommand(const CommandWords& w);
  CommandAnswer objectsCommand(const CommandWords& w);
  CommandAnswer soundsCommand(const CommandWords& w);
  CommandAnswer shotCommand(const CommandWords& w);
  CommandAnswer windowCommand(const CommandWords& w);
  CommandAnswer interruptCommand(const CommandWords& w);
  CommandAnswer autopilotCommand(const CommandWords& w);
  CommandAnswer carsCommand(const CommandWords& w);
  CommandAnswer vibrationsCommand(const CommandWords& w);
  CommandAnswer urlsCommand(const CommandWords& w);
  CommandAnswer timeCommand(const CommandWords& w);
  CommandAnswer helpCommand(const CommandWords& w);

  void noteKeyboard(const std::string& keyName);
  std::string listTexts() const;
  std::string listObjects() const;
  std::string listSounds() const;
  std::string listCars() const;
  std::string describeAlert() const;
  std::string describeFocus() const;

  AppContext& ctx_;
  HeadlessScreen& screen_;
  int scale_;
  double target_ = 0;
  bool quit_ = false;
};

}  // namespace dh

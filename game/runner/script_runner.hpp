#pragma once
// The headless runner: reads commands one a line and answers each on one line ("ok" for an
// action, the answer for a query, "error: ..." for a bad command). Anyone can drive the game
// from a shell with it, and the scene tests stand on it.
#include <iosfwd>
#include <string>
#include <vector>

#include "platform/backends/headless/headless_screen.hpp"
#include "shell/app_context.hpp"

namespace dh {

// Splits a command line into words; a word in double quotes may hold spaces or be empty.
std::vector<std::string> splitCommand(const std::string& line);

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

 private:
  std::string runCommand(const std::vector<std::string>& w);
  std::string listTexts() const;
  std::string listObjects() const;
  std::string listSounds() const;
  std::string describeAlert() const;
  std::string describeFocus() const;

  AppContext& ctx_;
  HeadlessScreen& screen_;
  int scale_;
  double target_ = 0;
  bool quit_ = false;
};

}  // namespace dh

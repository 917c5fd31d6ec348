#pragma once
// Catches the game's log lines (standard error) while it lives, for tests that check what
// the game reports.
#include <iostream>
#include <sstream>
#include <string>

namespace dh::testing {

class LogCapture {
 public:
  LogCapture() : old_(std::cerr.rdbuf(lines_.rdbuf())) {}
  ~LogCapture() { std::cerr.rdbuf(old_); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::string text() const { return lines_.str(); }
  // How many lines hold `part`.
  int count(const std::string& part) const {
    std::istringstream in(lines_.str());
    int n = 0;
    for (std::string line; std::getline(in, line);) n += line.find(part) != std::string::npos;
    return n;
  }
  void clear() { lines_.str(""); }

 private:
  std::ostringstream lines_;
  std::streambuf* old_;
};

}  // namespace dh::testing

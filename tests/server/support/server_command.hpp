#pragma once
// Runs durnholt-server once with a command's arguments (backup, restore, admin) and collects
// what it said.
#include <string>
#include <vector>

namespace dh::test {

struct CommandResult {
  int status = -1;     // exit status
  std::string output;  // standard output and error together
};

CommandResult runServerCommand(const std::vector<std::string>& args);

}  // namespace dh::test

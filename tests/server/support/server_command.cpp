/*
 * Forks a child that runs the server binary with standard output and error joined in one pipe,
 * reads that pipe to its end, then reaps the child for its exit status.
 */
#include "tests/server/support/server_command.hpp"

#include <sys/wait.h>
#include <unistd.h>

namespace dh::test {

CommandResult runServerCommand(const std::vector<std::string>& args) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(pipeEnds[1], STDOUT_FILENO);
    dup2(pipeEnds[1], STDERR_FILENO);
    close(pipeEnds[0]);
    close(pipeEnds[1]);
    std::vector<std::string> all{DURNHOLT_SERVER_BINARY};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& arg : all) argv.push_back(arg.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  // While the parent holds a write end, read() never reports end of file and the loop below would
  // hang.
  close(pipeEnds[1]);
  CommandResult result;
  char chunk[4096];
  ssize_t n;
  while ((n = read(pipeEnds[0], chunk, sizeof chunk)) > 0)
    result.output.append(chunk, static_cast<std::size_t>(n));
  close(pipeEnds[0]);
  int status = 0;
  if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status)) result.status = WEXITSTATUS(status);
  return result;
}

}  // namespace dh::test

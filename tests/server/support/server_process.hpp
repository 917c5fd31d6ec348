#pragma once
// The real durnholt-server, started by a test on 127.0.0.1 with a free port and a fresh
// database of its own (SQLite in a temporary folder, or PostgreSQL: test_database.hpp), or on a
// database it shares with other instances.
#include <sys/types.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/server/support/test_database.hpp"

namespace dh::test {

class ServerProcess {
 public:
  // A fresh temporary folder and a fresh database. Call start().
  ServerProcess();
  // An instance on a database that another owns (several instances behind one proxy).
  explicit ServerProcess(std::string sharedDatabase);
  ~ServerProcess();
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  // Starts the binary (again) on the same database and waits until it listens. Extra arguments
  // go after the standard ones, which turn the per-address rate limits off (a later --rate
  // turns one on again).
  bool start(const std::vector<std::string>& extra = {});
  // SIGTERM and wait; returns the exit status (or -1 when it did not end within 10 s).
  int terminate();
  // SIGKILL and wait, leaving the database as a crash leaves it.
  void kill();

  // The open-file limit (soft and hard) the next start() gives the server, as `ulimit -n` would.
  void setFileLimit(unsigned long limit) { fileLimit_ = limit; }

  unsigned short port() const { return port_; }
  // The port of the metrics address, when started with --metrics (0 otherwise).
  unsigned short metricsPort() const;
  pid_t pid() const { return pid_; }
  // The running server's resident memory and processor time so far, from /proc.
  std::size_t residentBytes() const;
  double cpuSeconds() const;
  const std::filesystem::path& folder() const { return folder_; }
  // The --db value: the SQLite file or the PostgreSQL address.
  const std::string& database() const { return database_; }
  // The database this instance owns (absent for one on a shared database).
  const TestDatabase* ownDatabase() const { return own_.get(); }
  // Everything the server wrote to standard error so far.
  std::string log() const;

 private:
  std::filesystem::path folder_;
  std::unique_ptr<TestDatabase> own_;
  std::string database_;
  pid_t pid_ = -1;
  unsigned short port_ = 0;
  unsigned long fileLimit_ = 0;  // 0: the test's own
};

}  // namespace dh::test

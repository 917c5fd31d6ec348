#pragma once
// The operator's commands of durnholt-server, beside serving:
//   durnholt-server backup --db DB --to FILE       a consistent copy while the service runs
//   durnholt-server restore --db DB --from FILE    puts a backup back (the service stopped)
//   durnholt-server admin --db DB remove-race ID | remove-player ID | rename-player ID NAME
#include <string>
#include <vector>

namespace dh::server {

// True when the arguments (without the program name) name an operator's command.
bool isOperatorCommand(const std::vector<std::string>& args);

// Runs it; returns the exit status: 0 done, 1 nothing to do or refused (says why), 2 the
// command line is wrong, 3 the database failed.
int runOperatorCommand(const std::vector<std::string>& args);

inline constexpr const char* kOperatorUsage =
    "       durnholt-server backup --db DB --to FILE\n"
    "       durnholt-server restore --db DB --from FILE   (with the service stopped)\n"
    "       durnholt-server admin --db DB remove-race ID | remove-player ID | rename-player ID NAME\n"
    "  DB is an SQLite file or a postgresql:// address; a PostgreSQL backup is pg_dump's custom format\n";

}  // namespace dh::server

#pragma once
// The command line of durnholt-server.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "server/limits/rate_limits.hpp"

namespace dh::server {

struct HostPort {
  std::string host;
  unsigned short port = 0;
};

// "HOST:PORT", "[v6 address]:PORT"; nullopt when it is neither.
std::optional<HostPort> parseHostPort(const std::string& value);

struct Options {
  std::string host = "127.0.0.1";
  unsigned short port = 8088;
  std::string database;
  std::string portFile;   // when set, the bound port is written there once the server listens
  int workerThreads = 0;  // 0: chosen from the machine
  int ioThreads = 0;      // 0: chosen from the machine
  int timeoutMs = 15000;  // read and write time-out of a request
  std::size_t maxConnections = 4096;
  std::size_t connectionsPerAddress = 64;
  RateRules rates;
  BudgetRules budgets;
  std::vector<std::string> trustedProxies;  // addresses of TLS fronts that name the client in X-Real-IP
  std::optional<HostPort> metrics;          // where GET /metrics is served, apart from the players' address
  std::string assetDir;   // the game's generated assets, for the site's track pictures; empty:
                          // "assets" beside the executable
  std::string webFolder;  // when set, the browser build of the game is served from there
  // An upload without its race's controls comes from a game older than the service's drive
  // again: refused, or (`--older-games path-check`) checked by its path alone as before and
  // stored marked as not driven again.
  bool pathCheckOlderGames = false;
};

// The help text (`--help`, and after a wrong option): every option on one line with its meaning
// and default (the limits' from limit_kinds.hpp), the rows of server/README.md's options table.
std::string usage();

// Reads the arguments (without the program name); nullopt with `error` set when they are wrong.
std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error);

}  // namespace dh::server

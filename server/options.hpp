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
  int timeoutMs = 15000;  // read and write time-out of a request
  std::size_t maxConnections = 4096;
  std::size_t connectionsPerAddress = 64;
  RateRules rates;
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

inline constexpr const char* kUsage =
    "usage: durnholt-server --listen HOST:PORT --db FILE [--threads N] [--port-file FILE] [--timeout MS]\n"
    "                       [--max-connections N] [--per-address N] [--rate KIND=COUNT/SECONDS]\n"
    "                       [--trusted-proxy ADDRESS] [--metrics HOST:PORT] [--assets DIR] [--web DIR]\n"
    "                       [--older-games refuse|path-check]\n"
    "  --listen HOST:PORT      address to serve on (port 0 picks a free one)\n"
    "  --db FILE|postgresql://...  SQLite file of players and races (created when missing), or a\n"
    "                          PostgreSQL database for several instances\n"
    "  --threads N             worker threads for the writes (default: from the processor count)\n"
    "  --port-file FILE        write the bound port to FILE once listening\n"
    "  --timeout MS            read and write time-out of one request (default 15000)\n"
    "  --max-connections N     connections open at once (default 4096, fewer if the open-file limit says "
    "so)\n"
    "  --per-address N         connections from one client address (default 64, 0: no cap)\n"
    "  --rate KIND=COUNT/SECONDS  per-address limit of signup, name, upload or lap requests:\n"
    "                          COUNT at once, refilled over SECONDS (defaults signup=10/600,\n"
    "                          name=10/60, upload=20/300, lap=40/120; COUNT 0 turns the limit off)\n"
    "  --trusted-proxy ADDRESS a TLS front on this address names the client in X-Real-IP (repeatable)\n"
    "  --metrics HOST:PORT     serve GET /metrics (Prometheus text) there, never on --listen\n"
    "  --assets DIR            the game's generated assets, for the site's track pictures\n"
    "                          (default: assets beside the executable)\n"
    "  --web DIR               serve the browser build of the game from DIR (make web: build-web/site)\n"
    "  --older-games refuse|path-check  an upload without its race's controls (from an older game):\n"
    "                          refused (the default), or checked by its path alone and stored\n"
    "                          marked as not driven again\n";

// Reads the arguments (without the program name); nullopt with `error` set when they are wrong.
std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error);

}  // namespace dh::server

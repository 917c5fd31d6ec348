#pragma once
// The command line of durnholt-server.
#include <optional>
#include <string>
#include <vector>

namespace dh::server {

struct Options {
  std::string host = "127.0.0.1";
  unsigned short port = 8088;
  std::string database;
  std::string portFile;   // when set, the bound port is written there once the server listens
  int workerThreads = 0;  // 0: chosen from the machine
  int timeoutMs = 15000;  // read and write time-out of a request
  std::string webFolder;  // when set, the browser build of the game is served from there
};

inline constexpr const char* kUsage =
    "usage: durnholt-server --listen HOST:PORT --db FILE [--threads N] [--port-file FILE] [--timeout MS]\n"
    "                       [--web DIR]\n"
    "  --listen HOST:PORT  address to serve on (port 0 picks a free one)\n"
    "  --db FILE           SQLite database of players and races (created when missing)\n"
    "  --threads N         worker threads for the requests (default: from the processor count)\n"
    "  --port-file FILE    write the bound port to FILE once listening\n"
    "  --timeout MS        read and write time-out of one request (default 15000)\n"
    "  --web DIR           serve the browser build of the game from DIR (make web: build-web/site)\n";

// Reads the arguments (without the program name); nullopt with `error` set when they are wrong.
std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error);

}  // namespace dh::server

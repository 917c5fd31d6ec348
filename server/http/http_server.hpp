#pragma once
// The HTTP side of the service on Boost.Beast: asynchronous sessions on a few I/O threads,
// the protocol work on a bounded pool of worker threads, explicit limits and time-outs.
#include <atomic>
#include <chrono>
#include <cstddef>
#include <memory>
#include <string>

#include "server/http/static_files.hpp"
#include "server/service/race_service.hpp"

namespace dh::server {

struct HttpLimits {
  std::size_t bodyBytes = 1024 * 1024;  // an upload is tens of KiB; anything over 1 MiB is refused
  std::size_t headerBytes = 16 * 1024;
  std::chrono::milliseconds readTimeout{15000};   // a whole request, also the idle keep-alive time
  std::chrono::milliseconds writeTimeout{15000};  // a whole reply
  std::size_t maxConnections = 4096;              // connections over this are closed at once
};

struct HttpServerOptions {
  std::string host = "127.0.0.1";
  unsigned short port = 8088;  // 0 picks a free port
  int ioThreads = 2;
  int workerThreads = 4;
  HttpLimits limits;
  const StaticFiles* webFiles = nullptr;  // the browser build of the game (--web), when served
};

class HttpServer {
 public:
  HttpServer(RaceService& service, HttpServerOptions options);
  ~HttpServer();
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  // Binds and listens; false with `error` set when that fails.
  bool listen(std::string& error);
  unsigned short boundPort() const;

  // Serves until stop(); stop() may be called from any thread or a signal handler's strand.
  // In-flight requests finish their work before run() returns.
  void run();
  void stop();

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace dh::server

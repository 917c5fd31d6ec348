#pragma once
// The HTTP side of the service on Boost.Beast: asynchronous sessions on a few I/O threads,
// the slower protocol work on bounded pools, explicit limits and time-outs.
#include <boost/asio/ip/address.hpp>
#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "server/http/static_files.hpp"
#include "server/limits/body_limit.hpp"
#include "server/limits/rate_limits.hpp"
#include "server/limits/service_events.hpp"
#include "server/service/race_service.hpp"

namespace dh::server {

struct HttpLimits {
  std::size_t bodyBytes = kLargestUploadBody;
  std::size_t headerBytes = 16 * 1024;
  std::chrono::milliseconds readTimeout{15000};   // a whole request, also the idle keep-alive time
  std::chrono::milliseconds writeTimeout{15000};  // a whole reply
  std::size_t maxConnections = 4096;              // lowered to what the open-file limit allows
  std::size_t connectionsPerAddress = 64;         // 0: no cap
  // Memory for the large request bodies being received at once, shared by all connections.
  std::size_t bodyBudgetBytes = 48 * 1024 * 1024;
  RateRules rates;
  BudgetRules budgets;
  std::vector<boost::asio::ip::address> trustedProxies;
};

struct HttpServerOptions {
  std::string host = "127.0.0.1";
  unsigned short port = 8088;  // 0 picks a free port
  int ioThreads = 2;
  int workerThreads = 4;  // the writers
  int readerThreads = 2;  // searches and other slower reads
  HttpLimits limits;
  // Descriptors the rest of the process may still open (the store's connections open their
  // journal files on first use); kept free beside the connections.
  std::size_t reservedDescriptors = 0;
  ServiceEvents* events = nullptr;        // counts what the limits did; may be null
  const StaticFiles* webFiles = nullptr;  // the browser build of the game (--web), when served
};

class HttpServer {
 public:
  HttpServer(RaceService& service, HttpServerOptions options);
  ~HttpServer();
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  // Binds and listens; false with `error` set when that fails. Sizes the connection cap to the
  // descriptors left under the open-file limit, so call it once everything else is open.
  bool listen(std::string& error);
  unsigned short boundPort() const;
  std::size_t connectionCap() const;
  // Connections open now (any thread may ask).
  std::size_t openConnections() const;

  // Serves until stop(); stop() may be called from any thread or a signal handler's strand.
  // In-flight requests finish their work before run() returns.
  void run();
  void stop();

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace dh::server

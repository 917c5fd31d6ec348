#pragma once
// The operators' address: GET /metrics on a listen address of its own (loopback or a private
// network), never on the players' one, served by one thread of its own so a busy service
// still answers its monitoring.
#include <memory>
#include <string>

#include "server/metrics/service_metrics.hpp"

namespace dh::server {

class MetricsEndpoint {
 public:
  explicit MetricsEndpoint(const ServiceMetrics& metrics);
  ~MetricsEndpoint();
  MetricsEndpoint(const MetricsEndpoint&) = delete;
  MetricsEndpoint& operator=(const MetricsEndpoint&) = delete;

  // Binds, listens and starts serving on its thread; false with `error` set when binding fails.
  bool start(const std::string& host, unsigned short port, std::string& error);
  unsigned short boundPort() const;
  void stop();

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace dh::server

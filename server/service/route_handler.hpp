#pragma once
// A part of the service beside the game's protocol (the leaderboards, the web site): it owns
// some paths, says where their requests run, and answers them.
#include <optional>
#include <string_view>

#include "server/service/race_service.hpp"

namespace dh::server {

class RouteHandler {
 public:
  virtual ~RouteHandler() = default;
  virtual bool owns(std::string_view path) const = 0;
  virtual Lane lane(const ServiceRequest& request) const = 0;
  virtual ServiceReply handle(const ServiceRequest& request) = 0;
  // The per-address limit a request of these paths counts against, if any.
  virtual std::optional<RateKind> rateKind(const ServiceRequest&) const { return std::nullopt; }
};

}  // namespace dh::server

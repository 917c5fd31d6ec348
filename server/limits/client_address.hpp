#pragma once
// Who a client is for the per-address limits: an IPv4 address as it is, an IPv6 address by its
// /64 network (one subscriber usually holds a whole /64, so counting single IPv6 addresses would
// hand every client billions of fresh names).
#include <array>
#include <boost/asio/ip/address.hpp>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dh::server {

struct ClientAddress {
  // IPv4 addresses are kept as IPv4-mapped IPv6, so both families share one key.
  std::array<unsigned char, 16> bytes{};

  static ClientAddress of(const boost::asio::ip::address& address);
  // nullopt unless the text is one IPv4 or IPv6 address (as a front's X-Real-IP header gives it).
  static std::optional<ClientAddress> parse(std::string_view text);

  std::string text() const;
  friend bool operator==(const ClientAddress&, const ClientAddress&) = default;
};

struct ClientAddressHash {
  std::size_t operator()(const ClientAddress& address) const;
};

// The fronts (a TLS terminator on the same host, say) whose connections carry many players:
// their requests name the player's address in X-Real-IP, and they are not held to the
// per-address connection cap.
class TrustedProxies {
 public:
  TrustedProxies() = default;
  explicit TrustedProxies(std::vector<boost::asio::ip::address> addresses)
      : addresses_(std::move(addresses)) {}
  bool trusts(const boost::asio::ip::address& peer) const;

 private:
  std::vector<boost::asio::ip::address> addresses_;
};

}  // namespace dh::server

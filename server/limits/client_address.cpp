/*
 * Turns Asio addresses into the sixteen-byte keys that the per-address limits count by, and checks
 * a peer against the list of fronts. parse() goes through of(), and of() through fromV6(), so an
 * address yields the same key whether it arrives as text or as an Asio address.
 */
#include "server/limits/client_address.hpp"

#include <algorithm>

namespace dh::server {
namespace {

// Keeps the network part of an IPv6 address; IPv4-mapped addresses stay whole.
ClientAddress fromV6(const boost::asio::ip::address_v6& v6) {
  ClientAddress key;
  key.bytes = v6.to_bytes();
  // A mapped address carries its IPv4 part in bytes 12 to 15, so clearing the last eight bytes
  // would give every IPv4 client the same key.
  if (!v6.is_v4_mapped()) std::fill(key.bytes.begin() + 8, key.bytes.end(), 0);
  return key;
}

}  // namespace

ClientAddress ClientAddress::of(const boost::asio::ip::address& address) {
  if (address.is_v4())
    return fromV6(boost::asio::ip::make_address_v6(boost::asio::ip::v4_mapped, address.to_v4()));
  return fromV6(address.to_v6());
}

std::optional<ClientAddress> ClientAddress::parse(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  if (text.empty() || text.size() > 64) return std::nullopt;
  boost::system::error_code ec;
  const auto address = boost::asio::ip::make_address(std::string(text), ec);
  if (ec) return std::nullopt;
  return of(address);
}

std::string ClientAddress::text() const {
  const auto v6 = boost::asio::ip::address_v6(bytes);
  if (v6.is_v4_mapped()) return boost::asio::ip::make_address_v4(boost::asio::ip::v4_mapped, v6).to_string();
  // The suffix shows that this names a network; parse() does not read this form back.
  return v6.to_string() + "/64";
}

std::size_t ClientAddressHash::operator()(const ClientAddress& address) const {
  // FNV-1a over the sixteen bytes.
  std::size_t hash = 1469598103934665603ull;
  for (const unsigned char byte : address.bytes) hash = (hash ^ byte) * 1099511628211ull;
  return hash;
}

bool TrustedProxies::trusts(const boost::asio::ip::address& peer) const {
  // A listener on "::" sees IPv4 peers as IPv4-mapped IPv6 addresses.
  auto plain = peer;
  // Asio compares the address family too, so a mapped peer would never equal an IPv4 entry.
  if (peer.is_v6() && peer.to_v6().is_v4_mapped())
    plain = boost::asio::ip::make_address_v4(boost::asio::ip::v4_mapped, peer.to_v6());
  return std::find(addresses_.begin(), addresses_.end(), plain) != addresses_.end();
}

}  // namespace dh::server

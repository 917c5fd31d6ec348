#include "server/options.hpp"

#include <boost/asio/ip/address.hpp>

#include "formats/numbers.hpp"

namespace dh::server {

std::optional<HostPort> parseHostPort(const std::string& value) {
  const auto colon = value.rfind(':');
  const auto port = colon == std::string::npos ? std::nullopt : format::parseWhole(value.substr(colon + 1));
  if (!port || *port < 0 || *port > 65535 || colon == 0) return std::nullopt;
  HostPort address{value.substr(0, colon), static_cast<unsigned short>(*port)};
  if (address.host.size() > 2 && address.host.front() == '[' && address.host.back() == ']')
    address.host = address.host.substr(1, address.host.size() - 2);
  return address;
}

std::string usage() {
  return "usage: durnholt-server --listen HOST:PORT --db FILE [--threads N] [--port-file FILE] [--timeout "
         "MS]\n"
         "                       [--max-connections N] [--per-address N] [--rate KIND=COUNT/SECONDS]\n"
         "                       [--budget KIND=COUNT/SECONDS] [--trusted-proxy ADDRESS] [--metrics "
         "HOST:PORT]\n"
         "                       [--assets DIR] [--web DIR]\n"
         "  --listen HOST:PORT      address to serve on (port 0 picks a free one)\n"
         "  --db FILE|postgresql://...  SQLite file of players and races (created when missing), or a\n"
         "                          PostgreSQL database for several instances\n"
         "  --threads N             worker threads for the writes (default: from the processor count)\n"
         "  --port-file FILE        write the bound port to FILE once listening\n"
         "  --timeout MS            read and write time-out of one request (default 15000)\n"
         "  --max-connections N     connections open at once (default 4096, fewer if the open-file limit "
         "says "
         "so)\n"
         "  --per-address N         connections from one client address (default 64, 0: no cap)\n"
         "  --rate KIND=COUNT/SECONDS  per-address limit of " +
         limitKindNames(kRateKindTable) +
         " requests: COUNT at once, refilled\n"
         "                          over SECONDS (defaults " +
         limitDefaults(kRateKindTable) +
         "; COUNT 0 turns the limit off)\n"
         "  --budget KIND=COUNT/SECONDS  service-wide limit of " +
         limitKindNames(kBudgetKindTable) +
         " (answers to unknown identities),\n"
         "                          all addresses together (defaults " +
         limitDefaults(kBudgetKindTable) +
         "; COUNT 0 turns it off)\n"
         "  --trusted-proxy ADDRESS a TLS front on this address names the client in X-Real-IP (repeatable)\n"
         "  --metrics HOST:PORT     serve GET /metrics (Prometheus text) there, never on --listen\n"
         "  --assets DIR            the game's generated assets, for the site's track pictures\n"
         "                          (default: assets beside the executable)\n"
         "  --web DIR               serve the browser build of the game from DIR (make web: "
         "build-web/site)\n";
}

std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error) {
  Options options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& flag = args[i];
    if (i + 1 >= args.size()) {
      error = flag + " needs a value";
      return std::nullopt;
    }
    const std::string& value = args[++i];
    if (flag == "--listen" || flag == "--metrics") {
      const auto address = parseHostPort(value);
      if (!address) {
        error = flag + " wants HOST:PORT, got " + value;
        return std::nullopt;
      }
      if (flag == "--listen") {
        options.host = address->host;
        options.port = address->port;
      } else {
        options.metrics = address;
      }
    } else if (flag == "--db") {
      options.database = value;
    } else if (flag == "--assets") {
      options.assetDir = value;
    } else if (flag == "--web") {
      options.webFolder = value;
    } else if (flag == "--port-file") {
      options.portFile = value;
    } else if (flag == "--threads") {
      const auto threads = format::parseWhole(value);
      if (!threads || *threads < 1 || *threads > 256) {
        error = "--threads wants a number from 1 to 256";
        return std::nullopt;
      }
      options.workerThreads = static_cast<int>(*threads);
    } else if (flag == "--timeout") {
      const auto timeout = format::parseWhole(value);
      if (!timeout || *timeout < 10 || *timeout > 3'600'000) {
        error = "--timeout wants milliseconds from 10 to 3600000";
        return std::nullopt;
      }
      options.timeoutMs = static_cast<int>(*timeout);
    } else if (flag == "--max-connections" || flag == "--per-address") {
      const auto count = format::parseWhole(value);
      const bool cap = flag == "--max-connections";
      if (!count || *count < (cap ? 1 : 0) || *count > 1'000'000) {
        error = flag + " wants a number from " + (cap ? "1" : "0") + " to 1000000";
        return std::nullopt;
      }
      (cap ? options.maxConnections : options.connectionsPerAddress) = static_cast<std::size_t>(*count);
    } else if (flag == "--rate" || flag == "--budget") {
      const bool rate = flag == "--rate";
      if (rate ? !parseRateRule(value, options.rates) : !parseBudgetRule(value, options.budgets)) {
        error = flag + " wants KIND=COUNT/SECONDS with KIND " +
                (rate ? limitKindNames(kRateKindTable) : limitKindNames(kBudgetKindTable)) + ", got " + value;
        return std::nullopt;
      }
    } else if (flag == "--trusted-proxy") {
      boost::system::error_code ec;
      boost::asio::ip::make_address(value, ec);
      if (ec) {
        error = "--trusted-proxy wants an IP address, got " + value;
        return std::nullopt;
      }
      options.trustedProxies.push_back(value);
    } else {
      error = "unknown option " + flag;
      return std::nullopt;
    }
  }
  if (options.database.empty()) {
    error = "--db FILE is required";
    return std::nullopt;
  }
  return options;
}

}  // namespace dh::server

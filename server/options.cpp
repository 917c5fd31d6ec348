#include "server/options.hpp"

#include "online/format/numbers.hpp"

namespace dh::server {

std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error) {
  Options options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& flag = args[i];
    if (i + 1 >= args.size()) {
      error = flag + " needs a value";
      return std::nullopt;
    }
    const std::string& value = args[++i];
    if (flag == "--listen") {
      const auto colon = value.rfind(':');
      const auto port =
          colon == std::string::npos ? std::nullopt : format::parseWhole(value.substr(colon + 1));
      if (!port || *port < 0 || *port > 65535 || colon == 0) {
        error = "--listen wants HOST:PORT, got " + value;
        return std::nullopt;
      }
      options.host = value.substr(0, colon);
      if (options.host.size() > 2 && options.host.front() == '[' && options.host.back() == ']')
        options.host = options.host.substr(1, options.host.size() - 2);
      options.port = static_cast<unsigned short>(*port);
    } else if (flag == "--db") {
      options.database = value;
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

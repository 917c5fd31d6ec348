/*
 * Reads the service's command line into Options and writes the help text for it. parseOptions()
 * walks the arguments in pairs of flag and value, checks each value before storing it, and stops
 * at the first fault with a message in `error`. The help is put together from a fixed synopsis and
 * the rows of optionRows(), which take the limits' kinds and defaults from the same tables that
 * name the kinds in the error messages. A new option therefore needs a branch in the parser, a row
 * and a place in the synopsis.
 */
#include "server/options.hpp"

#include <boost/asio/ip/address.hpp>
#include <span>
#include <utility>

#include "formats/numbers.hpp"

namespace dh::server {

// Splits at the last colon, because an IPv6 address has colons of its own: "[::1]:8088" gives the
// host ::1 and the port 8088.
std::optional<HostPort> parseHostPort(const std::string& value) {
  const auto colon = value.rfind(':');
  const auto port = colon == std::string::npos ? std::nullopt : format::parseWhole(value.substr(colon + 1));
  // Refuses a missing or unreadable port, one outside 0 to 65535, and an empty host as in ":80".
  // The range has to be settled before the cast below, which would otherwise wrap 65536 to 0.
  if (!port || *port < 0 || *port > 65535 || colon == 0) return std::nullopt;
  HostPort address{value.substr(0, colon), static_cast<unsigned short>(*port)};
  // Strips the brackets: "[::1]" has 5 characters, and the 3 from position 1 remain. A bare "[]"
  // is left alone, since nothing would be left of it.
  if (address.host.size() > 2 && address.host.front() == '[' && address.host.back() == ']')
    address.host = address.host.substr(1, address.host.size() - 2);
  return address;
}

namespace {

// `signup`, `name` or `upload`; with `withDefaults`, `signup=10/600`, `name=10/60`.
std::string quotedKinds(std::span<const LimitKind> table, bool withDefaults) {
  std::string text;
  for (std::size_t i = 0; i < table.size(); ++i) {
    // Without defaults the last two kinds are joined by " or ", giving a phrase for running text.
    // With defaults it is a plain list, with commas throughout.
    if (i > 0) text += i + 1 == table.size() && !withDefaults ? " or " : ", ";
    text += "`" + std::string(table[i].name);
    if (withDefaults)
      text += "=" + std::to_string(table[i].defaults.burst) + "/" +
              std::to_string(table[i].defaults.period.count());
    text += "`";
  }
  return text;
}

// Every option of the service and what it does, in the words of server/README.md's table (a
// test holds the two together); the help prints them without the backticks.
std::vector<std::pair<std::string, std::string>> optionRows() {
  // The defaults of --rate and --budget are built from their tables, but the others, such as
  // 15000, 4096 and 64, are written out here and must be changed together with the initial values
  // in Options.
  return {
      {"`--listen HOST:PORT`", "address to serve on; port 0 picks a free port"},
      {"`--db FILE` or `--db postgresql://...`",
       "SQLite file of players and races, created when missing; or a PostgreSQL database (one that several "
       "instances share)"},
      {"`--threads N`",
       "worker threads for uploads, sign-ups and name changes (default: one per core, 2 to 16)"},
      {"`--io-threads N`",
       "threads that hold the connections and answer the quick reads (default: half the cores, 2 to 16)"},
      {"`--port-file FILE`",
       "write the bound port to FILE once listening (tests and scripts use it with port 0)"},
      {"`--timeout MS`",
       "read and write time-out of one request, also the idle keep-alive time (default 15000)"},
      {"`--max-connections N`",
       "connections open at once (default 4096; fewer when the open-file limit leaves less room)"},
      {"`--per-address N`", "connections from one client address (default 64; 0: no cap)"},
      {"`--rate KIND=COUNT/SECONDS`",
       "per-address limit of " + quotedKinds(kRateKindTable, false) +
           " requests (`name` counts name changes, an account's name, and a board "
           "asked for an identity): COUNT at once, refilled "
           "over SECONDS (defaults " +
           quotedKinds(kRateKindTable, true) + "; COUNT 0 turns one off)"},
      {"`--budget KIND=COUNT/SECONDS`",
       "service-wide limit, all addresses together, of " + quotedKinds(kBudgetKindTable, false) +
           " requests (`identity`: answers to identities the service never handed out): COUNT at once, "
           "refilled over "
           "SECONDS (defaults " +
           quotedKinds(kBudgetKindTable, true) + "; COUNT 0 turns one off); see Limits in server/README.md"},
      {"`--trusted-proxy ADDRESS`",
       "a TLS front on this address names the client in `X-Real-IP` (repeatable; see TLS in "
       "server/README.md)"},
      {"`--metrics HOST:PORT`",
       "serve `GET /metrics` on this address (never on `--listen`); with `--port-file`, its port is the "
       "file's second line"},
      {"`--assets DIR`",
       "the game's generated assets, for the site's track pictures (default: `assets` beside "
       "the executable)"},
      {"`--web DIR`",
       "serve the browser build of the game from DIR (`make web` builds it into `build-web/site`)"},
      {"`--older-games MODE`",
       "an upload without its race's controls (from a game older than the drive again, see "
       "server/README.md): "
       "`refuse` it with its reason (the default), or `path-check` it as before and store it marked as not "
       "driven again"},
  };
}

// Takes its text by value, so the erasing works on a copy and the row keeps its backticks.
std::string withoutBackticks(std::string text) {
  std::erase(text, '`');
  return text;
}

}  // namespace

std::string usage() {
  std::string text =
      "usage: durnholt-server --listen HOST:PORT --db FILE [--threads N] [--port-file FILE] [--timeout MS]\n"
      "                       [--max-connections N] [--per-address N] [--rate KIND=COUNT/SECONDS]\n"
      "                       [--budget KIND=COUNT/SECONDS] [--trusted-proxy ADDRESS] [--metrics HOST:PORT]\n"
      "                       [--assets DIR] [--web DIR] [--older-games refuse|path-check]\n";
  for (const auto& [option, meaning] : optionRows())
    text += "  " + withoutBackticks(option) + "  " + withoutBackticks(meaning) + "\n";
  return text;
}

// When a flag is repeated, the later value replaces the earlier one, except that each
// --trusted-proxy adds an address. On a fault the half-filled Options are dropped and the caller
// gets nullopt.
std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error) {
  Options options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& flag = args[i];
    // Each option here takes a value, so this check can come before the flag is looked at. An
    // unknown flag at the very end is thus reported as needing a value.
    if (i + 1 >= args.size()) {
      error = flag + " needs a value";
      return std::nullopt;
    }
    // Moves past the value, which is taken as it stands: in "--db --web" the database is named
    // "--web".
    const std::string& value = args[++i];
    if (flag == "--listen" || flag == "--metrics") {
      const auto address = parseHostPort(value);
      if (!address) {
        error = flag + " wants HOST:PORT, got " + value;
        return std::nullopt;
      }
      // The listening address overwrites a default host and port, while the metrics address is
      // kept whole in an optional that stays empty without the flag.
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
    } else if (flag == "--older-games") {
      // The two accepted words are checked first, so that the comparison below can treat anything
      // but path-check as refuse.
      if (value != "refuse" && value != "path-check") {
        error = "--older-games wants refuse or path-check, got " + value;
        return std::nullopt;
      }
      options.pathCheckOlderGames = value == "path-check";
    } else if (flag == "--port-file") {
      options.portFile = value;
    } else if (flag == "--threads" || flag == "--io-threads") {
      const auto threads = format::parseWhole(value);
      // In Options, 0 means that the number is chosen from the machine. It cannot be given here;
      // leaving the flag out is the way to ask for it.
      if (!threads || *threads < 1 || *threads > 256) {
        error = flag + " wants a number from 1 to 256";
        return std::nullopt;
      }
      (flag == "--threads" ? options.workerThreads : options.ioThreads) = static_cast<int>(*threads);
    } else if (flag == "--timeout") {
      const auto timeout = format::parseWhole(value);
      // From 10 ms up to one hour (3,600,000 ms), which also keeps the cast to int below within
      // range.
      if (!timeout || *timeout < 10 || *timeout > 3'600'000) {
        error = "--timeout wants milliseconds from 10 to 3600000";
        return std::nullopt;
      }
      options.timeoutMs = static_cast<int>(*timeout);
    } else if (flag == "--max-connections" || flag == "--per-address") {
      const auto count = format::parseWhole(value);
      // The two flags differ only in their lower bound and target: 0 is allowed per address, where
      // it means no cap, but the total must be at least 1.
      const bool cap = flag == "--max-connections";
      if (!count || *count < (cap ? 1 : 0) || *count > 1'000'000) {
        error = flag + " wants a number from " + (cap ? "1" : "0") + " to 1000000";
        return std::nullopt;
      }
      (cap ? options.maxConnections : options.connectionsPerAddress) = static_cast<std::size_t>(*count);
    } else if (flag == "--rate" || flag == "--budget") {
      const bool rate = flag == "--rate";
      // Each parser fills its own set of rules and reports by its result whether the text was
      // right. Repeated flags work on the same set, so several kinds can be given one after
      // another.
      if (rate ? !parseRateRule(value, options.rates) : !parseBudgetRule(value, options.budgets)) {
        error = flag + " wants KIND=COUNT/SECONDS with KIND " +
                (rate ? limitKindNames(kRateKindTable) : limitKindNames(kBudgetKindTable)) + ", got " + value;
        return std::nullopt;
      }
    } else if (flag == "--trusted-proxy") {
      boost::system::error_code ec;
      // The parsed address is thrown away: this only tests the text, which is then stored as it
      // was typed.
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
  // Can be tested only after the loop, since the flags may come in any order. An explicit empty
  // value is refused as well.
  if (options.database.empty()) {
    error = "--db FILE is required";
    return std::nullopt;
  }
  return options;
}

}  // namespace dh::server

// durnholt-server: the online race service of the game.
#include <malloc.h>

#include <algorithm>
#include <boost/asio/io_context.hpp>
#include <boost/asio/signal_set.hpp>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <thread>

#include "log/log.hpp"
#include "server/http/http_server.hpp"
#include "server/http/reply_head.hpp"
#include "server/http/thread_counts.hpp"
#include "server/leaderboards/leaderboard_routes.hpp"
#include "server/limits/file_limit.hpp"
#include "server/metrics/measured_store.hpp"
#include "server/metrics/metrics_endpoint.hpp"
#include "server/operator/operator_commands.hpp"
#include "server/options.hpp"
#include "server/service/default_names.hpp"
#include "server/service/name_upgrades.hpp"
#include "server/service/race_service.hpp"
#include "server/site/site_routes.hpp"
#include "server/store/store_factory.hpp"
#include "server/verify/engine_drive.hpp"
#include "server/verify/track_path_check.hpp"

int main(int argc, char** argv) {
  using namespace dh::server;
  constexpr std::string_view kArea = "server";
  std::string error;
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (isOperatorCommand(args)) return runOperatorCommand(args);
  if (args.size() == 1 && args[0] == "--help") {
    std::cout << usage() << kOperatorUsage;
    return 0;
  }
  const auto options = parseOptions(args, error);
  if (!options) {
    std::cerr << "durnholt-server: " << error << '\n' << usage() << kOperatorUsage;
    return 2;
  }
  // Small bodies go to the heap; a large request body (mapped memory) goes back to the system
  // the moment it is freed, so a wave of uploads leaves no lasting footprint.
  mallopt(M_MMAP_THRESHOLD, static_cast<int>(kSmallBodyBytes * 16));
  // One descriptor per connection, and a few hundred for the rest; the hard limit has the last word
  // (listen() sizes the connection cap to what was granted).
  raiseFileLimit(options->maxConnections + 512);

  const ThreadCounts threads = threadCounts(usableCores(), options->ioThreads, options->workerThreads);
  const int ioThreads = threads.io;
  const int workers = threads.workers;
  const int readers = threads.readers;

  // A connection for every thread that may read or write at once, so none of them waits for one.
  const int storeConnections = ioThreads + workers + readers;
  // The recordings are kept ready to send, each behind the head of its download's reply.
  const auto stores = openStores(options->database, storeConnections, error, recordingReplyHead);
  if (!stores) {
    dh::log::error(kArea, error);
    return 1;
  }
  // The old default names told anyone the identity: their players get new ones before anyone
  // is answered.
  const auto retired = retireExposedNames(*stores->races);
  if (!retired || !renewSkeletons(*stores->races)) {
    dh::log::error(kArea, "the database failed while upgrading the stored names");
    return 1;
  }
  if (*retired > 0)
    dh::log::info(kArea, *retired,
                  " players had the old default name made from their identity; they have new ones");
  // Counted only when somebody reads the counts.
  ServiceMetrics metrics;
  MeasuredStore measuredRaces(*stores->races, metrics);
  RaceStore& races = options->metrics ? measuredRaces : *stores->races;
  TrackPathCheck pathCheck;
  EngineRaceDriver driver;
  RandomIdentities identities;
  RaceService service(races, {driver, pathCheck, options->pathCheckOlderGames}, identities);
  LeaderboardRoutes leaderboards(*stores->boards, races, driver);
  service.attach(leaderboards);
  const std::filesystem::path assets =
      !options->assetDir.empty() ? std::filesystem::path(options->assetDir)
                                 : std::filesystem::read_symlink("/proc/self/exe").parent_path() / "assets";
  SiteRoutes site({*stores->races, *stores->boards, *stores->site}, assets);
  service.attach(site);

  std::unique_ptr<StaticFiles> webFiles;
  if (!options->webFolder.empty()) {
    webFiles = std::make_unique<StaticFiles>(options->webFolder, error);
    if (!error.empty()) {
      dh::log::error(kArea, error);
      return 1;
    }
    dh::log::info(kArea, "serving the game's ", webFiles->count(), " files from ", options->webFolder);
  }
  HttpServerOptions serverOptions;
  serverOptions.webFiles = webFiles.get();
  serverOptions.host = options->host;
  serverOptions.port = options->port;
  serverOptions.workerThreads = workers;
  serverOptions.readerThreads = readers;
  serverOptions.ioThreads = ioThreads;
  serverOptions.reservedDescriptors = static_cast<std::size_t>(storeConnections);
  serverOptions.limits.readTimeout = std::chrono::milliseconds(options->timeoutMs);
  serverOptions.limits.writeTimeout = std::chrono::milliseconds(options->timeoutMs);
  serverOptions.limits.maxConnections = options->maxConnections;
  serverOptions.limits.connectionsPerAddress = options->connectionsPerAddress;
  serverOptions.limits.rates = options->rates;
  serverOptions.limits.budgets = options->budgets;
  for (const auto& proxy : options->trustedProxies)
    serverOptions.limits.trustedProxies.push_back(boost::asio::ip::make_address(proxy));
  if (options->metrics) serverOptions.events = &metrics;
  HttpServer server(service, serverOptions);
  if (!server.listen(error)) {
    dh::log::error(kArea, error);
    return 1;
  }
  const unsigned short port = server.boundPort();
  MetricsEndpoint metricsEndpoint(metrics);
  if (options->metrics) {
    metrics.countConnectionsWith([&server] { return server.openConnections(); });
    if (!metricsEndpoint.start(options->metrics->host, options->metrics->port, error)) {
      dh::log::error(kArea, error);
      return 1;
    }
    dh::log::info(kArea, "metrics on ", options->metrics->host, ':', metricsEndpoint.boundPort());
  }
  // Signals wait on their own small context so that stopping never races the server's threads.
  // They are taken before anyone is told the port: a script that stops the service the moment
  // the port file is there gets a clean stop, not the signal's default death.
  boost::asio::io_context signals;
  boost::asio::signal_set stopSignals(signals, SIGTERM, SIGINT);
  stopSignals.async_wait([&](const boost::system::error_code& ec, int signal) {
    if (ec) return;
    dh::log::info(kArea, "signal ", signal, ", shutting down");
    server.stop();
  });
  std::thread signalThread([&] { signals.run(); });
  if (!options->portFile.empty()) {
    // Written whole under another name and renamed, so a reader never sees half a number. The
    // metrics port, when there is one, is the second line.
    const std::string temporary = options->portFile + ".part";
    {
      std::ofstream out(temporary);
      out << port << '\n';
      if (options->metrics) out << metricsEndpoint.boundPort() << '\n';
    }
    std::rename(temporary.c_str(), options->portFile.c_str());
  }
  dh::log::info(kArea, "listening on ", options->host, ':', port, " with ", workers, " writers and ", readers,
                " readers, at most ", server.connectionCap(), " connections, database ",
                describeDatabase(options->database));

  server.run();
  metricsEndpoint.stop();
  signals.stop();
  signalThread.join();
  dh::log::info(kArea, "stopped");
  return 0;
}

// durnholt-server: the online race service of the game.
#include <algorithm>
#include <boost/asio/io_context.hpp>
#include <boost/asio/signal_set.hpp>
#include <csignal>
#include <fstream>
#include <iostream>
#include <memory>
#include <thread>

#include "platform/log/log.hpp"
#include "server/http/http_server.hpp"
#include "server/options.hpp"
#include "server/service/race_service.hpp"
#include "server/store/sqlite_store.hpp"
#include "server/verify/track_path_check.hpp"

int main(int argc, char** argv) {
  using namespace dh::server;
  constexpr std::string_view kArea = "server";
  std::string error;
  const auto options = parseOptions(std::vector<std::string>(argv + 1, argv + argc), error);
  if (!options) {
    std::cerr << "durnholt-server: " << error << '\n' << kUsage;
    return 2;
  }
  const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  const int workers = options->workerThreads > 0 ? options->workerThreads : std::clamp(cores, 2, 16);

  SqliteStore store(options->database, workers + 1);
  if (!store.ok()) {
    dh::log::error(kArea, store.error());
    return 1;
  }
  TrackPathCheck pathCheck;
  RandomIdentities identities;
  RaceService service(store, pathCheck, identities);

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
  serverOptions.ioThreads = std::clamp(cores, 2, 16);
  serverOptions.limits.readTimeout = std::chrono::milliseconds(options->timeoutMs);
  serverOptions.limits.writeTimeout = std::chrono::milliseconds(options->timeoutMs);
  HttpServer server(service, serverOptions);
  if (!server.listen(error)) {
    dh::log::error(kArea, error);
    return 1;
  }
  const unsigned short port = server.boundPort();
  if (!options->portFile.empty()) {
    // Written whole under another name and renamed, so a reader never sees half a number.
    const std::string temporary = options->portFile + ".part";
    std::ofstream(temporary) << port << '\n';
    std::rename(temporary.c_str(), options->portFile.c_str());
  }
  dh::log::info(kArea, "listening on ", options->host, ':', port, " with ", workers, " workers, database ",
                options->database);

  // Signals wait on their own small context so that stopping never races the server's threads.
  boost::asio::io_context signals;
  boost::asio::signal_set stopSignals(signals, SIGTERM, SIGINT);
  stopSignals.async_wait([&](const boost::system::error_code& ec, int signal) {
    if (ec) return;
    dh::log::info(kArea, "signal ", signal, ", shutting down");
    server.stop();
  });
  std::thread signalThread([&] { signals.run(); });
  server.run();
  signals.stop();
  signalThread.join();
  dh::log::info(kArea, "stopped");
  return 0;
}

#include "game/runner/options.hpp"

#include <cstdlib>
#include <iostream>
#include <random>

#include "build_settings.hpp"

namespace dh {

namespace {
void usage() {
  std::cerr
      << "usage: durnholt [--headless] [--assets DIR] [--data-dir DIR] [--server URL] [--seed N]\n"
         "                [--script FILE] [--scale K] [--ads fill|none|fail] [--leaderboards ok|error]\n";
}
}  // namespace

std::optional<GameOptions> parseGameOptions(int argc, char** argv) {
  GameOptions o;
  o.serverUrl = settings::serverUrl;
  const std::filesystem::path exe = std::filesystem::absolute(argv[0]).parent_path();
  o.assetDir = exe / "assets";
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&]() -> std::optional<std::string> {
      if (i + 1 >= argc) return std::nullopt;
      return std::string(argv[++i]);
    };
    std::optional<std::string> v;
    if (a == "--headless") {
      o.headless = true;
      continue;
    }
    if (!(v = value())) {
      usage();
      return std::nullopt;
    }
    if (a == "--assets")
      o.assetDir = *v;
    else if (a == "--data-dir")
      o.dataDir = *v;
    else if (a == "--server")
      o.serverUrl = *v;
    else if (a == "--script")
      o.script = *v;
    else if (a == "--seed") {
      o.seed = static_cast<unsigned>(std::strtoul(v->c_str(), nullptr, 10));
      o.seeded = true;
    } else if (a == "--scale")
      o.scale = std::max(1, std::atoi(v->c_str()));
    else if (a == "--ads") {
      if (*v == "fill")
        o.adFill = AdFill::Fill;
      else if (*v == "none")
        o.adFill = AdFill::None;
      else if (*v == "fail")
        o.adFill = AdFill::Fail;
      else {
        usage();
        return std::nullopt;
      }
    } else if (a == "--leaderboards")
      o.leaderboardsFail = (*v == "error");
    else {
      usage();
      return std::nullopt;
    }
  }
  if (!o.seeded) o.seed = std::random_device{}();
  return o;
}

}  // namespace dh

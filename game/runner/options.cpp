/*
 * Turns the command line into a GameOptions, or into nothing once the usage text is on stderr.
 * parseGameOptions fills in the server and asset defaults, then walks argv from left to right: a
 * bare switch is set on the spot, and every other flag takes the next word as its value and goes
 * through applyOption. A flag given twice keeps its last value, since each one simply overwrites
 * its field. parseWindowSize is shared with the headless runner's window command.
 */
#include "game/runner/options.hpp"

#include <cstdlib>
#include <iostream>
#include <random>

#include "build_settings.hpp"

namespace dh {

namespace {
void usage() {
  std::cerr
      << "usage: durnholt [--headless] [--assets DIR] [--data-dir DIR] [--server URL] [--server-ca PEM]\n"
         "                [--seed N] [--script FILE] [--scale K] [--ads fill|none|fail] [--leaderboards "
         "ok|error]\n"
         "                [--run-for MS] [--keyboard] [--virtual-pad SCRIPT] [--final-shot FILE] "
         "[--autopilot]\n"
         "                [--window WxH] [--record-sound WAV] [--commands]\n";
}
// One flag with its value; false for an unknown flag or a value it does not take.
bool applyOption(GameOptions& o, const std::string& flag, const std::string& v) {
  if (flag == "--assets") {
    o.assetDir = v;
  } else if (flag == "--data-dir") {
    o.dataDir = v;
  } else if (flag == "--server") {
    o.serverUrl = v;
  } else if (flag == "--server-ca") {
    o.serverCertificates = v;
  } else if (flag == "--script") {
    o.script = v;
  } else if (flag == "--seed") {
    o.seed = static_cast<unsigned>(std::strtoul(v.c_str(), nullptr, 10));
    // Tells parseGameOptions to keep this seed, so that a given 0 is not taken for a missing one.
    o.seeded = true;
  } else if (flag == "--scale") {
    // Zero, a negative number or text without digits becomes 1.
    o.scale = std::max(1, std::atoi(v.c_str()));
  } else if (flag == "--ads") {
    if (v == "fill") {
      o.adFill = AdFill::Fill;
    } else if (v == "none") {
      o.adFill = AdFill::None;
    } else if (v == "fail") {
      o.adFill = AdFill::Fail;
    } else {
      return false;
    }
  } else if (flag == "--leaderboards") {
    if (v != "ok" && v != "error") return false;
    o.leaderboardsFail = v == "error";
  } else if (flag == "--final-shot") {
    o.finalShot = v;
  } else if (flag == "--record-sound") {
    o.soundFile = v;
  } else if (flag == "--virtual-pad") {
    o.virtualPad = v;
  } else if (flag == "--window") {
    if (!(o.window = parseWindowSize(v))) return false;
  } else if (flag == "--run-for") {
    o.runForMs = std::max(0.0, std::atof(v.c_str()));
  } else {
    return false;
  }
  return true;
}

}  // namespace

// "844x390" gives 844 and 390: the first number must end exactly at the "x", the second at the end
// of the text. "844x" fails because no digit follows the "x"; "x390" reads a width of 0 and fails
// the range check, as does a number too long for a long, which strtol clamps.
std::optional<WindowSize> parseWindowSize(const std::string& text) {
  const size_t x = text.find('x');
  if (x == std::string::npos) return std::nullopt;
  char* end = nullptr;
  const long w = std::strtol(text.c_str(), &end, 10);
  if (end != text.c_str() + x) return std::nullopt;
  const long h = std::strtol(text.c_str() + x + 1, &end, 10);
  if (*end != '\0' || end == text.c_str() + x + 1) return std::nullopt;
  constexpr long kLargest = 16384;
  if (w < 1 || h < 1 || w > kLargest || h > kLargest) return std::nullopt;
  return WindowSize{static_cast<int>(w), static_cast<int>(h)};
}

std::optional<GameOptions> parseGameOptions(int argc, char** argv) {
  GameOptions o;
  o.serverUrl = settings::serverUrl;
  const std::filesystem::path exe = std::filesystem::absolute(argv[0]).parent_path();
  o.assetDir = exe / "assets";
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Moves i on to the value, so the loop does not read that word as a flag; nothing when the
    // flag is the last word.
    auto value = [&]() -> std::optional<std::string> {
      if (i + 1 >= argc) return std::nullopt;
      return std::string(argv[++i]);
    };
    std::optional<std::string> v;
    // Must come before value() is called, or a switch would swallow the word after it.
    if (a == "--headless" || a == "--keyboard" || a == "--autopilot" || a == "--commands") {
      (a == "--headless"    ? o.headless
       : a == "--keyboard"  ? o.keyboard
       : a == "--autopilot" ? o.autopilot
                            : o.listCommands) = true;
      continue;
    }
    if (!(v = value())) {
      usage();
      return std::nullopt;
    }
    if (!applyOption(o, a, *v)) {
      usage();
      return std::nullopt;
    }
  }
  if (!o.seeded) o.seed = std::random_device{}();
  return o;
}

}  // namespace dh

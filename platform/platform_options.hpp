#pragma once
// What a backend builds the platform with: the game's folders and the services' settings.
#include <filesystem>
#include <vector>

#include "platform/ads/house_ads.hpp"
#include "platform/leaderboards/local_leaderboards.hpp"

namespace dh {

struct PlatformOptions {
  std::filesystem::path assetDir;
  std::filesystem::path documentsDir;
  std::filesystem::path temporaryDir;
  bool deviceAudio = true;  // false: no sound device (headless)
  // Not empty: the sound is mixed into this WAV file by the game clock instead of played.
  std::filesystem::path soundFile{};
  AdFill adFill = AdFill::Fill;
  bool leaderboardsFail = false;
  std::vector<LeaderboardInfo> leaderboards;
  // Headless: each frame first waits for the requests under way, so a reply always comes on
  // the frame after its request and a scripted run does not depend on the machine's speed.
  bool waitForNetwork = false;
  // https: the certificates to trust instead of the system's (empty: the system's).
  std::filesystem::path serverCertificates{};
};

}  // namespace dh

#pragma once
// The shared globals: what scenes hand to one another within a run, besides the profile.
// Nothing of them is stored. Unset values are empty optionals.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/motion/timers.hpp"

namespace dh {

struct Globals {
  std::optional<std::string> GameType;  // "Single", "Champ", "Shop", "multi"
  std::string CarTyper = "b";           // class code of the car to race: "s", "m", "b" or ""
  double CarType = 1;                   // class index of the downloaded opponent's car
  std::optional<double> CarNumber;      // car number of the downloaded opponent
  double TrackID = 1;                   // never changed after start-up
  std::string SceneToGo = "menu";       // where the advert interlude goes on to
  std::string RecoveryBack = "info";    // where the recovery screen's Back goes: the screen it came from
  std::function<void()> backFunc;       // what the device back key does
  bool IsAndroid = true;
  std::string MyNetwork = "admob";
  double AdType = 1;  // 1 banner, 2 interstitial
  bool AdShowing = false;
  bool ShowInter = false;
  bool AdDelay = true;
  std::optional<bool> NewBestLap;
  std::optional<double> FinalTime;
  std::optional<double> OtherCar;
  std::optional<double> SideID;
  std::optional<bool> CreateRace;
  std::optional<double> DownloadRace;
  std::optional<std::vector<std::string>> OpGame;
  std::optional<std::string> GoBackMulti;
  bool CreateGame = false;  // never set
  std::string EventLog = "login";
  bool GoogleInit = false;
  std::optional<TimerId> CheckAdTimer;
  // Why the service refused the last upload, for the upload failure screen; none when it
  // could not be reached (or the last upload was stored).
  struct Refusal {
    std::string reason;
    bool mayPassLater = true;  // sending the same race again may succeed
  };
  std::optional<Refusal> UploadRefusal;
  // The next race's seed, drawn before its loading screen so that a build fetching the cars'
  // sheets late fetches those of the four cars of the field it draws only. The race takes it
  // (and draws its own when there is none).
  std::optional<std::uint64_t> NextRaceSeed;
};

// The runner's view of the globals by name: "text \"Single\"", "number 1", "boolean true",
// "absent", a list as "list \"a\",\"b\"", and backFunc as "function" or "absent".
std::optional<std::string> describeGlobal(const Globals& g, const std::string& name);
// Sets a global from the runner's typed words ("text", "number", "boolean", "list", "absent");
// false when the name or value does not fit.
bool setGlobal(Globals& g, const std::string& name, const std::string& type, const std::string& value);

}  // namespace dh

#pragma once
// The one application context: the platform, the shared globals and sounds, the scene
// manager and the source of random numbers. Scenes reach everything through it, and include
// the headers of what they use: platform/platform.hpp and a service's own header for
// ctx.platform's services, shell/profile.hpp for ctx.profile().
#include <random>
#include <string>
#include <string_view>

#include "shell/globals.hpp"
#include "shell/scene_manager.hpp"
#include "shell/sounds.hpp"

namespace dh {

class Platform;
class Profile;
enum class Folder;  // platform/files/files.hpp

struct AppContext {
  AppContext(Platform& platform, std::string serverUrl, unsigned seed)
      : platform(platform), scenes(platform, *this), random(seed), serverUrl(std::move(serverUrl)) {}

  Platform& platform;
  Globals globals;
  SharedSounds sounds;
  SceneManager scenes;
  std::mt19937 random;
  std::string serverUrl;

  // The player profile, opened by name as every scene does on entry.
  Profile profile();
  // A whole number from lo to hi, both included.
  int randomInt(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); }

  // Plays a shared sound only while "SoundOn" is true.
  void playSound(SharedSound s, int channel = 0);
  // Opens a scene with the cross-fade.
  // The shared sounds that came since are loaded first, so that no scene decodes one as it plays.
  void gotoScene(const std::string& name) {
    sounds.loadArrived();
    scenes.open(name, "crossfade");
  }
};

// True when a file of that name can be opened for reading in the folder (the temporary folder
// unless another is given).
bool doesFileExist(AppContext& ctx, std::string_view name);
bool doesFileExist(AppContext& ctx, std::string_view name, Folder folder);

}  // namespace dh

#pragma once
// What the race world looks like: the grass and track tiles, the start/finish marker, the
// dirt particles and the car sprites inside a world group that the camera moves and scales,
// and the mini-map dots. It reads the race and draws it; it decides nothing.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "platform/display/shapes.hpp"
#include "platform/motion/transitions.hpp"
#include "race/engine/race_world.hpp"

namespace dh {
class Stage;
}

namespace dh::race {

// A car sprite and the sequence it plays: each of the three runs of the sheet is played once
// within 100 ms and then holds its last frame, "driving" (frame 1), "driving2" (frames 6, 5, 1:
// from sliding back to straight) and "turnleft" (frames 5, 6, 7: into the slide).
class CarSprite {
 public:
  CarSprite() = default;
  explicit CarSprite(Sprite* sprite) : sprite_(sprite) {}
  void show(const char* sequence);  // "driving", "driving2" or "turnleft"
  const char* sequence() const { return sprite_ ? sprite_->sequence().c_str() : ""; }
  Sprite* sprite() const { return sprite_; }
  // The sequences of a car's sprite sheet.
  static std::vector<SpriteSequence> sequences();

 private:
  Sprite* sprite_ = nullptr;
};

// The files a race draws that a build may fetch late (AssetParts): the track's folder of art
// ("images/track3", the picture of the track in the menus aside) and a car's sprite sheet.
std::string trackArtPart(int track);
std::string carSheet(int carIndex, const CarClass& carClass);

struct CameraSetting {
  float zoom;
  float offsetX;
  float offsetY;
};
// The kCameraCount cameras of "Camera" 1 to 3.
CameraSetting cameraSetting(int camera);

class RaceView {
 public:
  // Builds the world layers into `camera` and the mini-map into `hud` (which the caller
  // places above the world).
  RaceView(Stage& stage, Transitions& transitions, Group& camera, Group& hud, const RaceWorld& race,
           const std::function<int(int, int)>& random);

  void applyCamera(int camera);
  // After every physics step: cars, camera and mini-map dots follow the bodies.
  void sync(const RaceWorld& race);
  void emitDirt(const RaceWorld& race, const std::function<int(int, int)>& random);
  CarSprite& playerSprite() { return player_; }
  CarSprite& opponentSprite(int i) { return opponents_[static_cast<std::size_t>(i)]; }
  // The mini-map dot of opponent i (from 0).
  Image& opponentDot(int i) { return *dots_[static_cast<std::size_t>(i + 1)]; }
  Group& world() { return *world_; }

 private:
  Stage& stage_;
  Transitions& transitions_;
  Group& camera_;
  Group* world_ = nullptr;
  CarSprite player_;
  std::vector<CarSprite> opponents_;
  std::vector<Rect*> dirt_;
  std::size_t nextDirt_ = 0;
  std::vector<Image*> dots_;            // player first
  std::vector<physics::Vec2> lastPos_;  // of each car at the previous sync, player first
  physics::Vec2 playerStart_{};
};

}  // namespace dh::race

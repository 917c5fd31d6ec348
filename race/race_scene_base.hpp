#pragma once
// What every race scene does: the world on the screen, the heads-up display, the touch
// controls, the sounds and vibration, the countdown, pause and its panel, the finish, and the
// autopilot. The race scene "game" and the ghost race "game2" are this with their own field,
// their own per-frame work and their own way of handing the result on.
//
// Lifecycle: a subclass's create() reads its settings and calls buildRace(); from then on a
// frame listener runs the race (frameLogic, then the subclass's frameDone) and a stepper the
// physics, the subclass's frameStepped and the view. 3000 ms after the player's finish endRace() runs; End
// race on the pause panel calls leavingByEndRace() and opens "menu". The destructor removes every handler.
#include <array>
#include <memory>
#include <vector>

#include "platform/motion/frame_clock.hpp"
#include "race/engine/autopilot.hpp"
#include "race/engine/race_world.hpp"
#include "race/race_controls.hpp"
#include "race/race_hud.hpp"
#include "race/race_keys.hpp"
#include "race/race_setup.hpp"
#include "race/race_view.hpp"
#include "shell/scene.hpp"

namespace dh {
class Profile;
}

namespace dh::race {

// The profile as RaceSettings reads it.
ProfileReader profileReader(Profile& profile);

class RaceSceneBase : public Scene, public RaceEvents {
 public:
  using Scene::Scene;
  ~RaceSceneBase() override { removeStuff(); }

  bool setAutopilot(bool on) override;

 protected:
  static constexpr long kGreenLightSteps = 150;  // 5000 ms of the running race
  static constexpr double kRaceEndMs = 3000;

  // Builds the race of `setup` into `view`, installs the handlers and starts the countdown.
  void buildRace(Group& view, const RaceSettings& settings, const RaceSetup& setup);

  // After the race's own work of a running frame (not while paused, not after the end),
  // before the frame's physics step.
  virtual void frameDone() {}
  // After the physics step of a running frame (nothing steps while paused), before the view
  // follows the bodies.
  virtual void frameStepped() {}
  // At the player's finish, when the finishing order is final: store what the race leaves.
  virtual void storeFinish() {}
  // 3000 ms after the player's finish: store the result and leave.
  virtual void endRace() = 0;
  // End race on the pause panel, just before "menu" opens.
  virtual void leavingByEndRace() {}

  // "BestLap" + track when this race set a new best lap (NewBestLap true); the caller saves.
  void storeBestLap(Profile& profile);
  // RemoveStuff: the race's touch, per-frame and contact handlers go.
  void removeStuff();

  RaceWorld& race() { return *race_; }
  RaceView& view() { return *view_; }
  RaceHud& hud() { return *hud_; }
  const RaceSettings& settings() const { return settings_; }
  bool ended() const { return ended_; }

  // What the race tells; subclasses that override these call them too.
  void clockStarted() override;
  void lapTextChanged(int lap) override;
  void lastLapChanged(const std::string& t) override;
  void bestLapChanged(const std::string& t) override;
  void positionsChanged() override;
  void dirt() override;
  void playerReachedStraight() override;
  void opponentOnStraight(int i, bool straight) override;
  void playerHitCar(bool bothRacing) override;
  void playerHitTrack() override;
  void opponentFinished(int i, int finishedCount) override;
  void playerFinished() override;

 private:
  void onFrame();
  void onControl(Control c, bool began);
  void cancelStraighten();
  void playSkid();
  void playCrash();
  void vibrate();
  void togglePause();
  void interrupted();
  void giveGreenLight();
  void pause();
  void resume();
  void flipSound();
  void flipVibration();
  void nextCamera();
  void endRaceNow();
  void autopilotFrame();
  void releaseAutopilot();
  void touch(Control c, TouchPhase phase);

  RaceSettings settings_;
  std::unique_ptr<RaceWorld> race_;
  std::unique_ptr<RaceView> view_;
  std::unique_ptr<RaceHud> hud_;
  std::unique_ptr<RaceControls> controls_;
  std::unique_ptr<RaceKeys> keys_;
  std::unique_ptr<Autopilot> pilot_;
  ListenerId frameId_ = 0, stepperId_ = 0;
  TimerId straighten_ = 0;
  bool soundOn_ = true, vibeOn_ = true;
  int camera_ = 2;
  bool skid_ = false, crash_ = false, ended_ = false;
  bool frameRan_ = false;  // the per-frame handler ran this frame
  long interruptId_ = 0;
  std::vector<bool> faded_;
  int pilotHeld_ = 0;
  bool pilotThrottle_ = false;
  bool pilotOn_ = false;
};

}  // namespace dh::race

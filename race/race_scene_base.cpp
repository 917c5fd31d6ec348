#include "race/race_scene_base.hpp"

#include "log/log.hpp"
#include "platform/device/device.hpp"
#include "platform/input/input.hpp"
#include "platform/platform.hpp"
#include "platform/store/key_value_store.hpp"
#include "race/engine/lap_race_fields.hpp"
#include "shell/adverts.hpp"
#include "shell/app_context.hpp"
#include "shell/profile.hpp"
#include "shell/profile_keys.hpp"
#include "shell/profile_keys_tracks.hpp"

namespace dh::race {
namespace {

constexpr double kStraightenMs = 1200;
// Fixed channels let the engine's pitch be set and the skid be stopped later without keeping a
// handle to the playing sound.
constexpr int kEngineChannel = 1, kCrashChannel = 8, kSkidChannel = 10;

void fadeOut(Node& node, Transitions& transitions) {
  TransitionTarget target;
  target.alpha = 0.0f;
  TransitionParams params;
  params.timeMs = 1000;
  transitions.to(node, target, params);
}

}  // namespace

// The reader keeps a reference to the profile, so the profile must outlive it.
ProfileReader profileReader(Profile& profile) {
  return {[&profile](std::string_view k) { return profile.get(std::string(k)); }};
}

void RaceSceneBase::buildRace(Group& view, const RaceSettings& settings, const RaceSetup& setup) {
  settings_ = settings;
  soundOn_ = settings_.soundOn;
  vibeOn_ = settings_.vibeOn;
  camera_ = settings_.camera;
  ctx.globals.NewBestLap = false;

  // the view's dirt draws from the game's random source, never from the race's own
  const RandomInt random = [this](int lo, int hi) { return ctx.randomInt(lo, hi); };
  race_ = std::make_unique<RaceWorld>(setup, this);
  faded_.assign(race_->opponents().size(), false);

  Stage& st = ctx.platform.stage;
  Group* camera = st.newGroup(view);
  Group* hud = st.newGroup(view);
  view_ = std::make_unique<RaceView>(st, ctx.platform.transitions, *camera, *hud, *race_, random);
  view_->applyCamera(camera_);
  hud_ = std::make_unique<RaceHud>(ctx, *hud, *race_);
  hud_->pauseButton().onTap = [this](const TapEvent&) { togglePause(); };
  Group* controls = st.newGroup(view);
  controls_ = std::make_unique<RaceControls>(st, *controls, settings_.butConfig, ctx.platform.screen,
                                             [this](Control c, bool began) { onControl(c, began); });
  keys_ = std::make_unique<RaceKeys>(
      ctx.platform.input, *controls_, [this] { togglePause(); }, [this] { return race_->paused(); });
  Group* panel = st.newGroup(view);
  hud_->buildPausePanel(*panel,
                        {[this] { togglePause(); }, [this] { flipSound(); }, [this] { flipVibration(); },
                         [this] { nextCamera(); }, [this] { endRaceNow(); }},
                        soundOn_, vibeOn_, camera_);
  ctx.globals.backFunc = [this] { togglePause(); };

  hud_->startCountdown([this] { return race_->started(); });
  interruptId_ = ctx.platform.device.addInterruptListener([this] { interrupted(); });
  if (soundOn_)
    ctx.platform.audio.play(ctx.sounds.handle(SharedSound::EngineSound),
                            {.channel = kEngineChannel, .loops = -1});
  frameId_ = ctx.platform.clock.addFrameListener([this] { onFrame(); });
  stepperId_ = ctx.platform.clock.addStepper([this] {
    // a step of the race is its frame logic and its physics together: the physics steps only
    // after the race's frame ran (never while paused), as a race driven again steps it
    if (frameRan_) {
      race_->stepPhysics();
      if (!ended_) frameStepped();
    }
    frameRan_ = false;
    view_->sync(*race_);
  });
}

// Returns false while there is no race to drive. The pilot is created at the first switch-on and
// kept, so switching off and on again continues with the same one; switching off also lifts the
// fingers it holds down.
bool RaceSceneBase::setAutopilot(bool on) {
  if (!race_) return false;
  if (on && !pilotOn_) {
    if (!pilot_) pilot_ = std::make_unique<Autopilot>(settings_.track);
    pilotOn_ = true;
  } else if (!on && pilotOn_) {
    pilotOn_ = false;
    releaseAutopilot();
  }
  return true;
}

// --- the frame -----------------------------------------------------------------------------
void RaceSceneBase::onFrame() {
  // the countdown counts the race's own steps, so a pause in it (the back key cannot pause it,
  // an interruption can) holds the green light back by exactly the pause
  if (!race_->started() && race_->steps() == kGreenLightSteps) giveGreenLight();
  keys_->pressHeldAgain();
  race_->frameLogic();
  if (race_->clockRunning() && !race_->player().lap.raceOver) hud_->setTotalTime(race_->totalClock().text());
  if (race_->newBestLap()) ctx.globals.NewBestLap = true;
  if (soundOn_) ctx.platform.audio.setPitch(kEngineChannel, static_cast<float>(race_->player().drive.pitch));
  frameDone();
  frameRan_ = true;
  // the autopilot decides last, as a player would after seeing the frame; being part of the
  // frame keeps it in the same order after a pause as before it
  if (pilotOn_) autopilotFrame();
}

// --- controls ------------------------------------------------------------------------------
void RaceSceneBase::onControl(Control c, bool began) {
  switch (c) {
    case Control::Throttle:
      began ? race_->pedalBegan(kThrottle) : race_->pedalEnded();
      break;
    case Control::Brake:
      began ? race_->pedalBegan(kBrake) : race_->pedalEnded();
      break;
    case Control::Right:
      // The world decides whether a steering press or release counts; sprite and skid change only
      // when it says so. Releasing right straightens the sprite at once, while releasing left in a
      // bend waits kStraightenMs.
      if (began && race_->steerBegan(kSteerRight)) {
        cancelStraighten();
        playSkid();
      } else if (!began && race_->steerEnded(kSteerRight)) {
        view_->playerSprite().show("driving");
      }
      break;
    case Control::Left:
      if (began && race_->steerBegan(kSteerLeft)) {
        // A straightening still pending from the last release would otherwise flip the sprite in
        // the middle of this new turn.
        cancelStraighten();
        const bool straight = race_->player().drive.onStraight;
        if (!straight && std::string_view(view_->playerSprite().sequence()) != "turnleft") {
          view_->playerSprite().show("turnleft");
        }
        playSkid();
      } else if (!began && race_->steerEnded(kSteerLeft)) {
        if (!race_->player().drive.onStraight) {
          straighten_ = after(kStraightenMs, [this] {
            // The timer has fired, so its id is forgotten before anything could try to cancel it.
            straighten_ = 0;
            view_->playerSprite().show("driving2");
          });
        }
      }
      break;
  }
}

void RaceSceneBase::cancelStraighten() {
  if (straighten_) ctx.platform.timers.cancel(straighten_);
  straighten_ = 0;
}

// --- sounds and vibration ------------------------------------------------------------------
void RaceSceneBase::playSkid() {
  // One skid at a time: skid_ stays set until the sound completes, and presses in between add no
  // second one.
  if (race_->player().drive.onStraight || !soundOn_ || skid_) return;
  skid_ = true;
  ctx.platform.audio.play(ctx.sounds.handle(SharedSound::SkidSound),
                          {.channel = kSkidChannel, .loops = 0, .onComplete = [this, alive = life()](bool) {
                             // The completion can arrive after the scene is gone; the life token
                             // is checked before the member is touched.
                             if (alive.lock()) skid_ = false;
                           }});
}

// The callers check soundOn_ and crash_ first, so a run of contacts does not restart the sound
// while it plays.
void RaceSceneBase::playCrash() {
  crash_ = true;
  ctx.platform.audio.play(ctx.sounds.handle(SharedSound::CrashSound),
                          {.channel = kCrashChannel, .loops = 0, .onComplete = [this, alive = life()](bool) {
                             if (alive.lock()) crash_ = false;
                           }});
}

void RaceSceneBase::vibrate() {
  if (vibeOn_) ctx.platform.device.vibrate();
}

// --- what the race tells -------------------------------------------------------------------
void RaceSceneBase::clockStarted() {
  hud_->clockStarted();
}
void RaceSceneBase::lapTextChanged(int lap) {
  hud_->setLap(lap);
}
void RaceSceneBase::lastLapChanged(const std::string& t) {
  hud_->setLastLap(t);
}
void RaceSceneBase::bestLapChanged(const std::string& t) {
  hud_->setBestLap(t);
}
void RaceSceneBase::positionsChanged() {
  hud_->updatePositions(*race_);
}
void RaceSceneBase::dirt() {
  view_->emitDirt(*race_, [this](int lo, int hi) { return ctx.randomInt(lo, hi); });
}

// The sprite is straightened here at once, so the delayed change is cancelled, and a skid from the
// bend is cut off.
void RaceSceneBase::playerReachedStraight() {
  cancelStraighten();
  if (std::string_view(view_->playerSprite().sequence()) == "turnleft")
    view_->playerSprite().show("driving2");
  if (soundOn_) ctx.platform.audio.stop(kSkidChannel);
}

void RaceSceneBase::opponentOnStraight(int i, bool straight) {
  view_->opponentSprite(i).show(straight ? "driving2" : "turnleft");
}

void RaceSceneBase::playerHitCar(bool bothRacing) {
  if (!bothRacing) return;
  if (soundOn_ && !crash_) playCrash();
  vibrate();
}

// Scraping the track is still heard after the finish, but the device vibrates only while the
// player is racing.
void RaceSceneBase::playerHitTrack() {
  if (soundOn_ && !crash_) playCrash();
  if (!race_->player().lap.raceOver) vibrate();
}

void RaceSceneBase::opponentFinished(int i, int finishedCount) {
  faded_[static_cast<std::size_t>(i)] = true;
  fadeOut(*view_->opponentSprite(i).sprite(), ctx.platform.transitions);
  hud_->showRowFlag(finishedCount);
}

// The result is stored at once, after the final places are shown, and endRace follows kRaceEndMs
// later. If the scene has been left in the meantime, ended_ keeps the delayed call from changing
// scenes a second time.
void RaceSceneBase::playerFinished() {
  for (std::size_t i = 0; i < faded_.size(); ++i) {
    if (!faded_[i]) fadeOut(*view_->opponentSprite(static_cast<int>(i)).sprite(), ctx.platform.transitions);
  }
  hud_->playerFinished();
  hud_->updatePositions(*race_);
  storeFinish();
  after(kRaceEndMs, [this] {
    if (!ended_) endRace();
  });
}

void RaceSceneBase::giveGreenLight() {
  race_->greenLight();
  log::info("race", "green light");  // what a window test times its keys by
}

// --- pause ---------------------------------------------------------------------------------
void RaceSceneBase::togglePause() {
  if (race_->player().lap.raceOver || ended_) return;
  if (race_->paused()) {
    resume();
  } else if (race_->clockRunning()) {
    pause();
  }
}

// The app was interrupted (hidden, out of focus, the phone upright): the race, the countdown
// too, waits under the pause panel until the player goes on.
// The presses made before the interruption (the autopilot's of the last frame among them)
// are taken first, as the next frame would have taken them: refused by the paused controls,
// they would leave the race with a control other than the one its finger holds.
void RaceSceneBase::interrupted() {
  if (race_->player().lap.raceOver || ended_ || race_->paused()) return;
  ctx.platform.dispatchInputNow();
  if (race_->paused() || ended_) return;  // one of those presses paused or left the race
  pause();
}

void RaceSceneBase::pause() {
  hud_->showPausePanel(true);
  controls_->setActive(false);
  // Without the listener neither the rules nor the autopilot run; the zeroed id keeps removeStuff
  // from removing it again if the race is left while paused.
  if (frameId_) ctx.platform.clock.removeFrameListener(frameId_);
  frameId_ = 0;
  race_->pause();
  ctx.platform.audio.stopAll();
  if (settings_.showAds) {
    ctx.globals.AdType = 1;
    showAd(ctx, "banner");
  }
}

void RaceSceneBase::resume() {
  hud_->showPausePanel(false);
  controls_->setActive(true);
  frameId_ = ctx.platform.clock.addFrameListener([this] { onFrame(); });
  race_->resume();
  // stopAll ended the engine loop, so it is started anew, and only if sound is on now, since the
  // panel may have flipped it. The pitch is set at once instead of waiting for the next frame.
  if (soundOn_) {
    ctx.platform.audio.play(ctx.sounds.handle(SharedSound::EngineSound),
                            {.channel = kEngineChannel, .loops = -1});
    ctx.platform.audio.setPitch(kEngineChannel, static_cast<float>(race_->player().drive.pitch));
  }
  HideAds(ctx);
}

// Only the flag, the profile and the panel change here; the engine starts or stays silent when
// resume reads the flag.
void RaceSceneBase::flipSound() {
  soundOn_ = !soundOn_;
  Profile p = ctx.profile();
  p.set(keys::kSoundOn, soundOn_);
  p.save();
  hud_->setSoundOff(!soundOn_);
}

void RaceSceneBase::flipVibration() {
  vibeOn_ = !vibeOn_;
  Profile p = ctx.profile();
  p.set(keys::kVibeOn, vibeOn_);
  p.save();
  hud_->setVibeOff(!vibeOn_);
  // Gives a sample buzz when vibration was just switched on; vibrate checks the flag, so switching
  // off is silent.
  vibrate();
}

void RaceSceneBase::nextCamera() {
  // Cameras count from 1: the last one has remainder 0 and wraps to 1.
  camera_ = camera_ % kCameraCount + 1;
  Profile p = ctx.profile();
  p.set(keys::kCamera, camera_);
  p.save();
  view_->applyCamera(camera_);
  hud_->setCamera(camera_);
}

// --- leaving -------------------------------------------------------------------------------
void RaceSceneBase::endRaceNow() {
  // End race: back to the menu, nothing stored, nothing paid
  race_->detachEvents();
  // Stops frameStepped, a delayed endRace and further pause toggles from acting on a race being
  // left.
  ended_ = true;
  leavingByEndRace();
  ctx.gotoScene("menu");
}

void RaceSceneBase::storeBestLap(Profile& profile) {
  if (!race_->newBestLap()) return;
  ctx.globals.NewBestLap = true;
  profile.set(keys::kBestLap, race_->bestLap(), settings_.track);
  // The lap goes to the world board with the race it was set in, saved with it.
  profile.set(keys::kBestLapRace, lapRaceFields(race_->setup(), race_->inputs()), settings_.track);
}

void RaceSceneBase::removeStuff() {
  ended_ = true;
  ctx.platform.device.removeInterruptListener(interruptId_);
  interruptId_ = 0;
  keys_.reset();
  if (controls_) controls_->setActive(false);
  if (race_) race_->detachEvents();
  if (frameId_) ctx.platform.clock.removeFrameListener(frameId_);
  frameId_ = 0;
  pilotOn_ = false;
  if (stepperId_) ctx.platform.clock.removeStepper(stepperId_);
  stepperId_ = 0;
  cancelStraighten();
}

// --- autopilot: a finger on the race's own controls ----------------------------------------
void RaceSceneBase::autopilotFrame() {
  if (race_->paused() || ended_) return;
  // The throttle goes down once and stays down, even before the green light; layout 1 has no pedal
  // to press.
  if (controls_->layout() != 1 && !pilotThrottle_) {
    touch(Control::Throttle, TouchPhase::Began);
    pilotThrottle_ = true;
  }
  const PlayerCar& p = race_->player();
  if (!race_->started() || p.lap.raceOver) return;
  const auto at = race_->position(p);
  const auto v = race_->velocity(p);
  const int want = pilot_->steer(
      {at.x, at.y, race_->heading(p), v.x, v.y, p.drive.steering, p.drive.rightRate, p.drive.leftRate});
  // Touches are pushed only when the wish changes. Negative is left, positive right, 0 neither:
  // going from -1 to 1 ends the left touch before the right one begins, so the pilot never holds
  // both.
  if (want == pilotHeld_) return;
  if (pilotHeld_ != 0) touch(pilotHeld_ < 0 ? Control::Left : Control::Right, TouchPhase::Ended);
  if (want != 0) touch(want < 0 ? Control::Left : Control::Right, TouchPhase::Began);
  pilotHeld_ = want;
}

// Lifts just what the pilot pressed and forgets it, so a later switch-on starts with no finger
// down.
void RaceSceneBase::releaseAutopilot() {
  if (pilotHeld_ != 0) touch(pilotHeld_ < 0 ? Control::Left : Control::Right, TouchPhase::Ended);
  pilotHeld_ = 0;
  if (pilotThrottle_) touch(Control::Throttle, TouchPhase::Ended);
  pilotThrottle_ = false;
}

void RaceSceneBase::touch(Control c, TouchPhase phase) {
  // A finger per control, numbered apart from the keys' fingers from kKeyFinger up, so the pilot's
  // release is not taken for a key's.
  ctx.platform.input.pushTouch(controls_->touchOn(c, phase, 11 + static_cast<int>(c)));
}

}  // namespace dh::race

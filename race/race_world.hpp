#pragma once
// One race as a simulation: the track body and its sensors, the player's car and the
// opponents (three driven ones, or in the ghost race one ghost that the scene moves from a
// recording), the race clocks, lap counting, positions and finish. It knows nothing of
// drawing, sound or timers: the race scene (and the tests and benchmarks) drive it frame by
// frame, call the control functions from the touch handlers, and hear what happened through
// RaceEvents.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/physics/physics_world.hpp"
#include "race/rules/car_classes.hpp"
#include "race/data/track_data.hpp"
#include "race/rules/driving_model.hpp"
#include "race/lap_counter.hpp"
#include "race/opponent_driver.hpp"
#include "race/race_clock.hpp"
#include "race/race_counts.hpp"
#include "race/race_setup.hpp"

namespace dh::race {

// What the race tells its scene. Every hook runs on the game thread, either inside frame()
// (clock and driving) or from the contact dispatch after the physics step.
class RaceEvents {
 public:
  virtual ~RaceEvents() = default;
  virtual void clockStarted() {}
  virtual void lapTextChanged(int /*lap*/) {}
  virtual void lastLapChanged(const std::string& /*clockText*/) {}
  virtual void bestLapChanged(const std::string& /*clockText*/) {}
  virtual void positionsChanged() {}
  virtual void playerFinished() {}
  // opponent 0 to kOpponentCount - 1 finished; `finishedCount` cars have finished, this one included
  virtual void opponentFinished(int /*opponent*/, int /*finishedCount*/) {}
  virtual void dirt() {}  // the player's car throws dirt this frame
  // the player's car reached a straight (cancel the straighten timer, stop the skid)
  virtual void playerReachedStraight() {}
  virtual void opponentOnStraight(int /*opponent*/, bool /*straight*/) {}
  // the player's car hit an opponent (`bothRacing`: neither had finished) or the track edge
  virtual void playerHitCar(bool /*bothRacing*/) {}
  virtual void playerHitTrack() {}
};

struct CarBody {
  physics::BodyId body;
  const CarClass* carClass = &kCarClasses[3];
  int carIndex = 1;
  int slot = 1;
  LapState lap;
  CarPower power;
};

struct PlayerCar : CarBody {
  DrivingState drive;
};

struct OpponentCar : CarBody {
  OpponentLineState line;
  double heading = -90;
  int engineUpgrade = 0;
  int tyreUpgrade = 0;
  bool isSensor = false;
  // A ghost has no driver: the scene moves it by position (placeGhost) from a recording. Its
  // body is a sensor that never sleeps, so its crossings are seen while nothing pushes it.
  bool isGhost = false;
};

// The ghost race's one opponent. With a ghost the field is the player and the ghost on the two
// start slots of the ghost race (grid.player.slot is the player's slot, 1 or 2; the ghost takes
// the other); grid.opponents and the opponents' upgrades are not used.
struct GhostSetup {
  int carIndex = 1;
  const CarClass* carClass = &kCarClasses[3];
};

struct RaceSetup {
  int track = 1;
  int laps = 5;
  const CarClass* carClass = &kCarClasses[3];
  Grid grid;
  int playerEngineUpgrade = 0;
  int playerTyreUpgrade = 0;
  std::array<int, kOpponentCount> opponentEngineUpgrades{};
  std::array<int, kOpponentCount> opponentTyreUpgrades{};
  int difficulty = 2;
  int butConfig = 1;
  double storedBestLap = 10000;
  std::optional<GhostSetup> ghost;
};

// The setup of a race from its settings: everything but the grid (or the ghost), which the
// race scene draws.
inline RaceSetup setupFrom(const RaceSettings& s) {
  RaceSetup setup;
  setup.track = s.track;
  setup.laps = s.laps;
  setup.carClass = s.carClass;
  setup.playerEngineUpgrade = s.engineUpgrade;
  setup.playerTyreUpgrade = s.tyreUpgrade;
  setup.difficulty = s.difficulty;
  setup.butConfig = s.butConfig;
  setup.storedBestLap = s.storedBestLap;
  return setup;
}

// Draws the opponents' upgrades (0 or kUpgradeStep each, independently) into `setup`.
void drawOpponentUpgrades(RaceSetup& setup, const RandomInt& random);

class RaceWorld {
 public:
  RaceWorld(const RaceSetup& setup, RandomInt random, RaceEvents* events);

  // The race's per-frame work while not paused: the clocks, the opponents, then the player's
  // car. Returns the player's push of this frame (already applied).
  DriveResult frameLogic();
  // The physics step of the frame, followed by the contact handling. The first step after a
  // pause first hands on the contacts the paused steps reported.
  void stepPhysics();
  // Both, as one running frame does.
  void frame() {
    frameLogic();
    stepPhysics();
  }

  void greenLight() { green_ = true; }
  // The race is over for its scene: no more events, no more contact handling.
  void detachEvents();
  bool started() const { return green_; }
  bool clockRunning() const { return clockRunning_; }

  // Controls. Steering is ignored before the green light and after the player's finish;
  // the pedals act at any time. `direction` is kSteerLeft or kSteerRight.
  // Return whether the press or release changed the steering.
  bool steerBegan(int direction);
  bool steerEnded(int direction);
  void pedalBegan(int pedal) { player_.drive.pedal = pedal; }
  void pedalEnded() { player_.drive.pedal = kNoPedal; }

  // Pause keeps every car's velocity and stops it; resume gives it back exactly. A contact is
  // reported by the step after the move that made it, so a paused step may still report one:
  // it is kept, and counts once the race runs again, as it would have without the pause.
  void pause();
  void resume();
  bool paused() const { return paused_; }

  const PlayerCar& player() const { return player_; }
  // The three opponents of a race, or the one ghost of a ghost race.
  const std::vector<OpponentCar>& opponents() const { return opponents_; }
  bool ghostField() const { return setup_.ghost.has_value(); }
  // Moves the ghost (opponent 0 of a ghost race) to `at` with heading `rotation` degrees.
  void placeGhost(physics::Vec2 at, double rotation);
  physics::Vec2 position(const CarBody& car) const { return world_.position(car.body); }
  double heading(const CarBody& car) const { return world_.rotation(car.body); }
  physics::Vec2 velocity(const CarBody& car) const { return world_.linearVelocity(car.body); }
  physics::PhysicsWorld& physicsWorld() { return world_; }

  const RaceClock& totalClock() const { return total_; }
  const RaceClock& lapClock() const { return lapClock_; }
  double bestLap() const { return bestLap_; }  // of this race, 1000 until a lap is done
  bool newBestLap() const { return newBestLap_; }
  int laps() const { return setup_.laps; }
  const RaceSetup& setup() const { return setup_; }
  int track() const { return setup_.track; }
  const std::vector<int>& finishingOrder() const { return finishOrder_; }
  // The same order by car, not by car index (a ghost may carry the player's car index):
  // kPlayerEntry for the player, otherwise the opponent's number from 0.
  static constexpr int kPlayerEntry = -1;
  const std::vector<int>& finishingCars() const { return finishCars_; }
  int finishedCount() const { return static_cast<int>(finishOrder_.size()); }
  // The finishing order as "7,3,12,5".
  std::string resultText() const;

 private:
  enum class SensorKind { None, StartFinish, CheckPoint, Point, Track };
  struct SensorInfo {
    SensorKind kind = SensorKind::None;
    int id = 0;
    PointSensor point;
  };

  void buildTrack();
  void buildLineSensors();
  void buildCheckpoints();
  physics::BodyId buildCar(const CarBody& car, bool isPlayer, physics::Vec2 at, double heading);
  physics::BodyId buildGhost(const CarBody& car, physics::Vec2 at, double heading);
  physics::BodyId staticSensor(const trackdata::SensorRect& r, const char* name, const char* type, int id);

  void onContact(const physics::ContactEvent& e);
  void playerTouched(const SensorInfo& s, physics::BodyId other);
  void opponentTouched(int index, const SensorInfo& s);
  void crossCheckpoint(CarBody& car, int opponent, int sensorId);
  void finishPlayer();
  void finishOpponent(int index);
  void positionsFor(int opponent);  // kPlayerEntry for the player
  void steerOpponent(OpponentCar& op);
  Field field();

  RaceSetup setup_;
  RandomInt random_;
  RaceEvents* events_;
  RaceEvents noEvents_;
  physics::PhysicsWorld world_;
  physics::BodyId trackBody_;
  std::vector<SensorInfo> sensors_;  // by body index
  PlayerCar player_;
  std::vector<OpponentCar> opponents_;
  std::array<std::array<trackdata::PointRow, trackdata::kLinePoints>, trackdata::kRacingLines> points_{};
  bool green_ = false;
  bool clockRunning_ = false;
  bool paused_ = false;
  RaceClock total_;
  RaceClock lapClock_;
  double bestLap_ = 1000;
  bool newBestLap_ = false;
  std::vector<int> finishOrder_;
  std::vector<int> finishCars_;
  std::vector<physics::Vec2> savedVelocities_;       // the player's first
  std::vector<physics::ContactEvent> heldContacts_;  // reported while paused
  double savedSpin_ = 0;
};

}  // namespace dh::race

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

#include "formats/race_inputs.hpp"
#include "race/data/track_data.hpp"
#include "race/engine/grid.hpp"
#include "race/engine/lap_counter.hpp"
#include "race/engine/opponent_driver.hpp"
#include "race/engine/physics/physics_world.hpp"
#include "race/engine/race_clock.hpp"
#include "race/engine/race_counts.hpp"
#include "race/engine/race_random.hpp"
#include "race/engine/step_controls.hpp"
#include "race/rules/car_classes.hpp"
#include "race/rules/driving_model.hpp"
#include "race/rules/lap_records.hpp"

namespace dh::race {

// The version of the race's numbers: any change that moves a car by one bit at any step (the
// physics, the driving model, the opponents, the random draws, the arithmetic) raises it, so
// a race's inputs are driven again only by the engine that drove them.
inline constexpr int kEngineVersion = 2;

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

// What each body of the race is (its physics tag's kind).
enum class BodyKind : std::uint16_t { None, Track, StartFinish, CheckPoint, Point, PlayerCar, OpponentCar };

struct CarBody {
  physics::BodyId body;
  const CarClass* carClass = &sprintCars();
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
  const CarClass* carClass = &sprintCars();
};

struct RaceSetup {
  int track = 1;
  int laps = 5;
  const CarClass* carClass = &sprintCars();
  Grid grid;
  int playerEngineUpgrade = 0;
  int playerTyreUpgrade = 0;
  std::array<int, kOpponentCount> opponentEngineUpgrades{};
  std::array<int, kOpponentCount> opponentTyreUpgrades{};
  int difficulty = 2;
  int butConfig = 1;
  double storedBestLap = kNoLapRecorded;  // "BestLap" + track
  std::optional<GhostSetup> ghost;
  // the race's draws while it runs (the opponents' lines); drawField draws the field from it too
  std::uint64_t seed = 1;
};

// Draws the opponents' upgrades (0 or kUpgradeStep each, independently) into `setup`.
void drawOpponentUpgrades(RaceSetup& setup, const RandomInt& random);
// The field of a race against the computer drivers from the setup's seed, as the race scene
// draws it: `grid` when given (a championship's), otherwise a drawn single-race grid for
// `playerCar`, then the opponents' upgrades.
void drawField(RaceSetup& setup, int playerCar, const std::optional<Grid>& grid = std::nullopt);

// A step of the race is one running frame: the player's controls, the race's frame logic, then
// the physics step and its contacts. The race scene and the drive of a race's inputs again
// (redrive.hpp) both step it through frameLogic and stepPhysics, and nothing else moves it.
class RaceWorld {
 public:
  RaceWorld(const RaceSetup& setup, RaceEvents* events);

  // The race's per-frame work while not paused: the player's controls as they stand (kept in
  // the race's inputs), the clocks, the opponents, then the player's car. Returns the player's
  // push of this frame (already applied).
  DriveResult frameLogic();
  // The same with the controls given, as the race's inputs hold them.
  DriveResult frameLogic(const StepControls& controls);
  // The physics step of the frame, followed by the contact handling. Nothing while paused.
  void stepPhysics();
  // Both, as one running frame does.
  void frame() {
    frameLogic();
    stepPhysics();
  }

  // The green light: from the next step on the race is driven.
  void greenLight();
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

  // While paused nothing steps: neither the frame logic nor the physics, so the race goes on
  // after it exactly as it would have without it.
  void pause() { paused_ = true; }
  void resume() { paused_ = false; }
  bool paused() const { return paused_; }

  // The controls the next step will use, as they stand now.
  StepControls pendingControls() const;
  // Every step's controls so far, with the green light's step and the engine version.
  const format::RaceInputs& inputs() const { return inputs_; }
  long steps() const { return static_cast<long>(inputs_.steps.size()); }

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
  double bestLap() const { return bestLap_; }  // of this race, kNoLapThisRace until a lap is done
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
  struct SensorInfo {
    BodyKind kind = BodyKind::None;
    int id = 0;
    PointSensor point;
  };

  void buildTrack();
  void buildLineSensors();
  void buildCheckpoints();
  physics::BodyId buildCar(const CarBody& car, bool isPlayer, physics::Vec2 at, double heading);
  physics::BodyId buildGhost(const CarBody& car, physics::Vec2 at, double heading);
  physics::BodyId staticSensor(const trackdata::SensorRect& r, BodyKind kind, int id);

  void onContact(const physics::ContactEvent& e);
  void playerTouched(const SensorInfo& s, physics::BodyId other);
  void opponentTouched(int index, const SensorInfo& s);
  void crossCheckpoint(CarBody& car, int opponent, int sensorId);
  void finishPlayer();
  void finishOpponent(int index);
  void positionsFor(int opponent);  // kPlayerEntry for the player
  void steerOpponent(OpponentCar& op);
  RaceField field();

  RaceSetup setup_;
  RaceRandom random_;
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
  double bestLap_ = kNoLapThisRace;
  bool newBestLap_ = false;
  std::vector<int> finishOrder_;
  std::vector<int> finishCars_;
  int pressed_ = kSteerNone;  // the steering pressed since the last step
  format::RaceInputs inputs_;
};

}  // namespace dh::race

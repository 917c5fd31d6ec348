/*
 * Sets up the bodies of a race, drives the cars one step at a time and turns what they touch into
 * laps, places and a result. A step is frameLogic, which records the controls, advances the clocks
 * and pushes the cars, then stepPhysics, whose contacts come back through onContact. From there a
 * crossing goes through playerTouched or opponentTouched to crossCheckpoint, which counts laps and
 * ends the race for a car. Bodies are recognised by id, and sensors_ says what each sensor body
 * means.
 */
#include "race/engine/race_world.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "maths/portable_trig.hpp"
#include "race/data/track_data.hpp"
#include "race/rules/world_scale.hpp"

static_assert(dh::race::kUnitsPerMetre == dh::physics::kUnitsPerMetre &&
                  dh::race::kStepSeconds == dh::physics::kStepSeconds,
              "the race's world and the physics wrapper share one scale and one clock");

namespace dh::race {
namespace {

constexpr double kRad = std::numbers::pi / 180;

physics::BodyTag tagOf(BodyKind kind, int id) {
  return {static_cast<std::uint16_t>(kind), id};
}

physics::FixtureDef sensorFixture(const trackdata::SensorRect& r) {
  physics::FixtureDef fd = physics::defaultFixtureDef();
  fd.polygon = physics::boxPolygon(r.width, r.height, 0, 0, r.rotation);
  fd.density = 0;
  fd.friction = 0;
  fd.bounce = 0;
  fd.isSensor = true;
  return fd;
}

}  // namespace

// The draws go car by car, engine before tyre; another order would give the same seed a different
// field.
void drawOpponentUpgrades(RaceSetup& setup, const RandomInt& random) {
  for (int i = 0; i < kOpponentCount; ++i) {
    setup.opponentEngineUpgrades[i] = random(0, 1) * kUpgradeStep;
    setup.opponentTyreUpgrades[i] = random(0, 1) * kUpgradeStep;
  }
}

// A given grid takes no draws, so the upgrades then use the first values of the stream.
void drawField(RaceSetup& setup, int playerCar, const std::optional<Grid>& grid) {
  RaceRandom random(setup.seed, kFieldStream);
  const RandomInt draw = random.asRandomInt();
  setup.grid = grid ? *grid : drawSingleGrid(playerCar, draw);
  drawOpponentUpgrades(setup, draw);
}

// The world must stay at its address once built: the contact handler captures this, and events_
// points to the member noEvents_ when no listener is given.
RaceWorld::RaceWorld(const RaceSetup& setup, RaceEvents* events)
    : setup_(setup), random_(setup.seed, kRaceStream), events_(events ? events : &noEvents_) {
  inputs_.engineVersion = kEngineVersion;
  const trackdata::TrackPaths& paths = trackdata::paths(setup_.track);
  points_ = paths.points;
  buildTrack();

  player_.carClass = setup_.carClass;
  player_.carIndex = setup_.grid.player.carIndex;
  player_.slot = setup_.grid.player.slot;
  player_.power = {setup_.carClass->power, playerSpeed(player_.carIndex, setup_.playerEngineUpgrade),
                   playerHandling(player_.carIndex, setup_.playerTyreUpgrade)};
  // layout 1 has no pedals to touch: its throttle is always on
  player_.drive.pedal = setup_.butConfig == 1 ? kThrottle : kNoPedal;

  if (setup_.ghost) {
    // the ghost race: two start slots of its own, both cars facing -90
    player_.slot = player_.slot == 1 ? 1 : 2;
    const auto slots = trackdata::ghostSlots(setup_.track);
    const trackdata::GridSlot& mine = slots[static_cast<std::size_t>(player_.slot - 1)];
    // Slots count from 1 and the array from 0: a player in slot 2 gets slots[1], and the ghost
    // gets slots[0] as slot 1.
    const trackdata::GridSlot& other = slots[player_.slot == 1 ? 1u : 0u];
    player_.lap.myPosition = player_.slot;
    player_.body = buildCar(player_, true, {mine.x, mine.y}, mine.heading);
    // The ghost's power stays at its default, since frameLogic skips ghosts when it steers
    // opponents.
    OpponentCar& ghost = opponents_.emplace_back();
    ghost.isGhost = true;
    ghost.isSensor = true;
    ghost.carClass = setup_.ghost->carClass;
    ghost.carIndex = setup_.ghost->carIndex;
    ghost.slot = player_.slot == 1 ? 2 : 1;
    ghost.lap.myPosition = ghost.slot;
    ghost.heading = other.heading;
    ghost.body = buildGhost(ghost, {other.x, other.y}, other.heading);
  } else {
    const auto slots = trackdata::gridSlots(setup_.track);
    const auto at = [&](int slot) {
      const trackdata::GridSlot& g = slots[static_cast<std::size_t>(slot - 1)];
      return physics::Vec2{g.x, g.y};
    };
    player_.lap.myPosition = player_.slot;
    player_.body = buildCar(player_, true, at(player_.slot), 270);
    opponents_.resize(kOpponentCount);
    for (int i = 0; i < kOpponentCount; ++i) {
      OpponentCar& op = opponents_[static_cast<std::size_t>(i)];
      op.carClass = setup_.carClass;
      op.carIndex = setup_.grid.opponents[i].carIndex;
      op.slot = setup_.grid.opponents[i].slot;
      op.lap.myPosition = op.slot;
      op.engineUpgrade = setup_.opponentEngineUpgrades[i];
      op.tyreUpgrade = setup_.opponentTyreUpgrades[i];
      op.power = {setup_.carClass->power, opponentSpeed(op.carIndex, op.engineUpgrade, setup_.difficulty),
                  opponentHandling(op.carIndex, op.tyreUpgrade)};
      op.body = buildCar(op, false, at(op.slot), op.heading);
    }
  }
  buildLineSensors();
  buildCheckpoints();
  world_.setContactHandler([this](const physics::ContactEvent& e) { onContact(e); });
}

void RaceWorld::buildTrack() {
  physics::BodyDef def = physics::defaultBodyDef();
  def.position = {trackdata::kWorldWidth / 2, trackdata::kWorldHeight / 2};
  def.tag = tagOf(BodyKind::Track, 0);
  trackBody_ = world_.createBody(def);
  const trackdata::OutlineTable table = trackdata::buildTracks(1);
  for (const trackdata::Fixture& f : table.get("track" + std::to_string(setup_.track))) {
    physics::FixtureDef fd = physics::defaultFixtureDef();
    fd.polygon = physics::flatPolygon(f.shape);
    fd.density = f.density;
    fd.friction = f.friction;
    fd.bounce = f.bounce;
    fd.categoryBits = static_cast<std::uint16_t>(f.categoryBits);
    fd.maskBits = static_cast<std::uint16_t>(f.maskBits);
    world_.addFixture(trackBody_, fd);
  }
  // the start/finish marker's sensor belongs to the world built before the cars
  staticSensor(trackdata::startFinishRect(setup_.track), BodyKind::StartFinish, 0);
}

physics::BodyId RaceWorld::staticSensor(const trackdata::SensorRect& r, BodyKind kind, int id) {
  physics::BodyDef def = physics::defaultBodyDef();
  def.position = {r.x, r.y};
  def.tag = tagOf(kind, id);
  const physics::BodyId body = world_.createBody(def);
  world_.addFixture(body, sensorFixture(r));
  // The table is indexed by body, so a sensor with index 9 grows it to ten entries. Entries
  // skipped on the way keep kind None, which playerTouched takes for a car.
  if (sensors_.size() <= body.index) sensors_.resize(body.index + 1);
  SensorInfo& info = sensors_[body.index];
  info.kind = kind;
  info.id = id;
  return body;
}

physics::BodyId RaceWorld::buildCar(const CarBody& car, bool isPlayer, physics::Vec2 at, double heading) {
  physics::BodyDef def = physics::defaultBodyDef();
  def.type = physics::BodyType::Dynamic;
  def.position = at;
  def.rotation = heading;
  def.linearDamping = kCarLinearDamping;
  def.angularDamping = isPlayer ? kPlayerAngularDamping : kOpponentAngularDamping;
  // A collision cannot turn an opponent; steerOpponent sets its heading. The player's car can be
  // turned, which is why frameLogic reads its rotation back.
  def.fixedRotation = !isPlayer;
  def.tag = tagOf(isPlayer ? BodyKind::PlayerCar : BodyKind::OpponentCar, car.carIndex);
  const physics::BodyId body = world_.createBody(def);
  physics::FixtureDef fd = physics::defaultFixtureDef();
  for (const CarPoint& p : car.carClass->polygon) fd.polygon.push_back({p.x, p.y});
  fd.density = kCarDensity;
  fd.friction = kCarFriction;
  fd.bounce = isPlayer ? kPlayerBounce : kOpponentBounce;
  world_.addFixture(body, fd);
  return body;
}

physics::BodyId RaceWorld::buildGhost(const CarBody& car, physics::Vec2 at, double heading) {
  physics::BodyDef def = physics::defaultBodyDef();
  def.type = physics::BodyType::Dynamic;
  def.position = at;
  def.rotation = heading;
  // nothing pushes it, so the engine would put it to rest and stop seeing its crossings
  def.allowSleep = false;
  def.tag = tagOf(BodyKind::OpponentCar, car.carIndex);
  const physics::BodyId body = world_.createBody(def);
  physics::FixtureDef fd = physics::defaultFixtureDef();
  for (const CarPoint& p : car.carClass->polygon) fd.polygon.push_back({p.x, p.y});
  fd.density = kCarDensity;
  fd.friction = kGhostFriction;
  fd.bounce = kGhostBounce;
  fd.isSensor = true;  // the player drives through it, and it through the track edge
  world_.addFixture(body, fd);
  return body;
}

void RaceWorld::placeGhost(physics::Vec2 at, double rotation) {
  if (opponents_.empty() || !opponents_[0].isGhost) return;
  opponents_[0].heading = rotation;
  world_.setTransform(opponents_[0].body, at, rotation);
}

void RaceWorld::buildLineSensors() {
  for (int line = 1; line <= trackdata::kRacingLines; ++line) {
    for (int start = 0; start <= 1; ++start) {
      for (int point = 1; point <= (start ? trackdata::kLineStartPoints : trackdata::kLinePoints); ++point) {
        const trackdata::SensorRect r = trackdata::pointTriggerRect(setup_.track, line, point, start != 0);
        const trackdata::TrackPaths& p = trackdata::paths(setup_.track);
        // checks is read for the line's ordinary points; a start point is never marked as
        // straight.
        const bool straight = start ? false : p.checks[line - 1][point - 1].onStraight;
        const physics::BodyId body = staticSensor(r, BodyKind::Point, point);
        sensors_[body.index].point = {line, point, straight, start != 0};
      }
    }
  }
}

void RaceWorld::buildCheckpoints() {
  const auto rects = trackdata::checkpointRects(setup_.track);
  for (int k = 1; k <= kCheckpointCount; ++k) staticSensor(rects[k - 1], BodyKind::CheckPoint, k);
}

// A repeated call changes nothing, so greenStep keeps its first value. steps() counts the steps
// already recorded: after 180 of them, numbered 0 to 179, the green step is 180, the one about to
// run.
void RaceWorld::greenLight() {
  if (green_) return;
  green_ = true;
  inputs_.greenStep = steps();
}

// A press counts only while its direction is still held: left pressed and released between two
// steps leaves the steering at none, so pressed is false.
StepControls RaceWorld::pendingControls() const {
  const DrivingState& d = player_.drive;
  return {d.steering, d.pedal, d.steering != kSteerNone && pressed_ == d.steering};
}

DriveResult RaceWorld::frameLogic() {
  return frameLogic(pendingControls());
}

DriveResult RaceWorld::frameLogic(const StepControls& controls) {
  // A paused frame records no step, so step numbers are the same with or without pauses.
  if (paused_) return {};
  DrivingState& d = player_.drive;
  d.steering = controls.steering;
  d.pedal = controls.pedal;
  if (controls.pressed && controls.steering != kSteerNone)
    (controls.steering == kSteerRight ? d.rightRate : d.leftRate) = kMinTurnRate;
  // Cleared so that holding the control does not restart the turn rate on the following step.
  pressed_ = kSteerNone;
  // Recorded before the rest of the step, so during this step's contacts steps() already includes
  // it and the current step is steps() - 1. Steps before the green light are recorded too.
  inputs_.steps.push_back(stateOf(controls));
  if (clockRunning_) {
    total_.advance();
    lapClock_.advance();
  }
  if (green_) {
    for (OpponentCar& op : opponents_) {
      if (!op.isGhost) steerOpponent(op);
    }
  }
  // A collision may have turned the car since the last frame. Without this read the driving model
  // would overwrite that turn with its own old heading.
  player_.drive.heading = world_.rotation(player_.body);
  const DriveResult push = driveFrame(player_.drive, player_.power, green_);
  world_.setRotation(player_.body, player_.drive.heading);
  if (push.impulseX != 0 || push.impulseY != 0)
    world_.applyLinearImpulse(player_.body, {push.impulseX, push.impulseY});
  if (push.emitDirt) events_->dirt();
  return push;
}

// The heading is turned towards the target by turnTowardBearing, while the push goes along the
// exact bearing, so the nose can point elsewhere than the car is driven.
void RaceWorld::steerOpponent(OpponentCar& op) {
  const trackdata::PointRow& target = points_[op.line.pathId - 1][op.line.goToPoint - 1];
  const physics::Vec2 at = world_.position(op.body);
  const double b = bearingToward(at.x, at.y, target.x, target.y);
  op.heading = turnTowardBearing(op.heading, b);
  world_.setRotation(op.body, op.heading);
  // A finished car still turns towards its point but gets no more push, so its damping slows it
  // down.
  if (op.lap.raceOver) return;
  // With class power 10, speed 2 and handling 0.9 the push is 12 on a straight and 10.8 elsewhere.
  const double strength =
      (op.line.onStraight ? 1 : op.power.handling) * (op.power.classPower + op.power.speed);
  world_.applyLinearImpulse(op.body, {maths::sin(b * kRad) * strength, -maths::cos(b * kRad) * strength});
}

bool RaceWorld::steerBegan(int direction) {
  if (!green_ || player_.lap.raceOver) return false;
  // the turn starts at the slowest rate with the next step (StepControls::pressed)
  player_.drive.steering = direction;
  pressed_ = direction;
  return true;
}

// A release clears the steering whichever direction it names.
bool RaceWorld::steerEnded(int /*direction*/) {
  if (!green_ || player_.lap.raceOver) return false;
  player_.drive.steering = kSteerNone;
  return true;
}

// noEvents_ takes the listener's place, so later calls through events_ need no null check. Without
// a contact handler, laps, positions and finishes also stand still, even if the world is stepped
// further.
void RaceWorld::detachEvents() {
  events_ = &noEvents_;
  world_.setContactHandler(nullptr);
}

void RaceWorld::stepPhysics() {
  if (!paused_) world_.step();
}

void RaceWorld::onContact(const physics::ContactEvent& e) {
  if (e.phase != physics::ContactPhase::Began) return;
  // The pair may come in either order, so each body is tried as the car. When the player hits an
  // opponent, one pass reaches playerTouched and the other opponentTouched, which ignores kind
  // None.
  for (const auto& [car, other] : {std::pair{e.a, e.b}, std::pair{e.b, e.a}}) {
    const SensorInfo none;
    // The track body has no entry in sensors_, so its info is made here; binding it to a const
    // reference keeps the temporary alive for the pass.
    const SensorInfo& s = other == trackBody_
                              ? SensorInfo{BodyKind::Track, 0, {}}
                              : (other.index < sensors_.size() ? sensors_[other.index] : none);
    if (car == player_.body) {
      playerTouched(s, other);
    } else {
      for (std::size_t i = 0; i < opponents_.size(); ++i) {
        if (car == opponents_[i].body) opponentTouched(static_cast<int>(i), s);
      }
    }
  }
}

void RaceWorld::playerTouched(const SensorInfo& s, physics::BodyId other) {
  switch (s.kind) {
    case BodyKind::StartFinish:
    case BodyKind::CheckPoint:
      crossCheckpoint(player_, kPlayerEntry, s.id);
      break;
    case BodyKind::Point:
      player_.drive.onStraight = s.point.onStraight;
      if (s.point.onStraight) events_->playerReachedStraight();
      break;
    case BodyKind::Track:
      events_->playerHitTrack();
      break;
    case BodyKind::None:  // a car: only sensors and the track are in the table
    case BodyKind::PlayerCar:
    case BodyKind::OpponentCar:
      for (const OpponentCar& op : opponents_) {
        // driving through the ghost is nothing: no crash, no vibration
        if (other == op.body && !op.isGhost) events_->playerHitCar(!player_.lap.raceOver && !op.lap.raceOver);
      }
      break;
  }
}

void RaceWorld::opponentTouched(int index, const SensorInfo& s) {
  OpponentCar& op = opponents_[static_cast<std::size_t>(index)];
  if (s.kind == BodyKind::Point) {
    if (op.isGhost) {
      op.line.onStraight = s.point.onStraight;  // a ghost follows no line, it only shows the flag
    } else {
      // The line draw is passed as a function, so random_ advances when reachPoint asks for a
      // number. An extra or missing draw would shift the later ones in the race.
      reachPoint(op.line, s.point, green_, [this] { return random_.between(1, 2); });
    }
    events_->opponentOnStraight(index, op.line.onStraight);
  } else if (s.kind == BodyKind::StartFinish || s.kind == BodyKind::CheckPoint) {
    crossCheckpoint(op, index, s.id);
  }
}

void RaceWorld::crossCheckpoint(CarBody& car, int opponent, int sensorId) {
  // Whichever car crosses first starts the clocks for the whole race, the ghost included.
  if (sensorId == kStartFinishId && !clockRunning_) {
    clockRunning_ = true;
    events_->clockStarted();
  }
  // countLap judges the crossing on the state before this sensor; countSensor below then takes it
  // in.
  if (countLap(car.lap, sensorId)) {
    if (opponent == kPlayerEntry) {
      // In a race of 5 laps the crossing that raises the count to 6 is the finish. playerFinished
      // is sent before the last lap's time and the best lap are worked out, so a listener should
      // read those later.
      if (car.lap.lap > setup_.laps) {
        finishPlayer();
      } else {
        events_->lapTextChanged(car.lap.lap);
      }
      // At count 1 the car has only started its first lap, so there is no time to report.
      if (car.lap.lap > 1) {
        const std::string text = lapClock_.text();
        events_->lastLapChanged(text);
        const double value = lapClock_.value();
        if (value < bestLap_) {
          bestLap_ = value;
          events_->bestLapChanged(text);
        }
      }
      lapClock_.reset();
      if (bestLap_ < setup_.storedBestLap) newBestLap_ = true;
    } else if (car.lap.lap > setup_.laps && !player_.lap.raceOver) {
      // Reached only while the player still races; finishPlayer gives the remaining cars their
      // places.
      finishOpponent(opponent);
    }
  }
  countSensor(car.lap, sensorId);
  if (!car.lap.raceOver && clockRunning_) positionsFor(opponent);
}

// Holds pointers to the cars' own lap states. They stay valid because opponents_ keeps its size
// after construction; a ghost race fills one opponent.
RaceField RaceWorld::field() {
  RaceField f;
  f.player = &player_.lap;
  for (std::size_t i = 0; i < opponents_.size() && i < f.opponents.size(); ++i) {
    f.opponents[i] = &opponents_[i].lap;
    ++f.opponentCount;
  }
  return f;
}

void RaceWorld::positionsFor(int opponent) {
  RaceField f = field();
  if (opponent == kPlayerEntry) {
    updatePositionsForPlayer(f);
  } else {
    updatePositionsForOpponent(f, opponent);
  }
  events_->positionsChanged();
}

void RaceWorld::finishPlayer() {
  // Updated first, because the sort below takes the opponents' places from their running
  // positions.
  positionsFor(kPlayerEntry);
  finishOrder_.push_back(player_.carIndex);
  finishCars_.push_back(kPlayerEntry);
  player_.lap.raceOver = true;
  player_.drive.raceOver = true;
  player_.drive.steering = kSteerNone;
  // the rest of the field takes the places of their running positions; should two claim the
  // same place, the one ahead by position keeps it and the other takes the next free one
  std::vector<int> racing;
  // These cars are ended without opponentFinished and keep their solid bodies, unlike cars ended
  // by finishOpponent.
  for (std::size_t i = 0; i < opponents_.size(); ++i) {
    if (!opponents_[i].lap.raceOver) {
      opponents_[i].lap.raceOver = true;
      racing.push_back(static_cast<int>(i));
    }
  }
  // Say opponent 1 had finished before the player, and 0 and 2 run fourth and third: finishCars_
  // becomes 1, -1, 2, 0. Equal positions keep the order of their numbers.
  std::stable_sort(racing.begin(), racing.end(), [this](int a, int b) {
    return opponents_[static_cast<std::size_t>(a)].lap.myPosition <
           opponents_[static_cast<std::size_t>(b)].lap.myPosition;
  });
  for (int i : racing) {
    finishOrder_.push_back(opponents_[static_cast<std::size_t>(i)].carIndex);
    finishCars_.push_back(i);
  }
  events_->playerFinished();
}

void RaceWorld::finishOpponent(int index) {
  OpponentCar& op = opponents_[static_cast<std::size_t>(index)];
  // The positions are updated before the check, so a finished car crossing again still runs the
  // update but is not entered twice.
  positionsFor(index);
  if (op.lap.raceOver) return;
  finishOrder_.push_back(op.carIndex);
  finishCars_.push_back(index);
  op.lap.raceOver = true;
  // As a sensor the finished car no longer collides, so it cannot block those still racing.
  world_.setSensor(op.body, true);
  op.isSensor = true;
  events_->opponentFinished(index, finishedCount());
}

// Empty until a car has finished.
std::string RaceWorld::resultText() const {
  std::string out;
  for (std::size_t i = 0; i < finishOrder_.size(); ++i) {
    if (i) out += ',';
    out += std::to_string(finishOrder_[i]);
  }
  return out;
}

}  // namespace dh::race

#pragma once
// The rigid-body world of a race, in content units. Wraps Box2D: 30 content units make one
// metre, gravity is zero (the view is from above), and every step is 1/30 s with 10 velocity
// and 3 position iterations. Densities, frictions, bounces, dampings and impulses are given
// in the engine's own units, unchanged, because the race's tuning numbers were chosen in them.
//
// Contacts are collected while the engine steps and handed to the contact handler after the
// step has finished, so a handler may change bodies (make one a sensor, stop it, move it).
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace dh::physics {

inline constexpr double kUnitsPerMetre = 30;
inline constexpr double kStepSeconds = 1.0 / 30.0;
inline constexpr int kVelocityIterations = 10;
inline constexpr int kPositionIterations = 3;

struct Vec2 {
  double x = 0;
  double y = 0;
};

enum class BodyType { Static, Dynamic };

// What a body is to the game: a kind of the game's own (the race's BodyKind) and an id, as the
// race's sensors and cars carry them.
struct BodyTag {
  std::uint16_t kind = 0;  // 0: none
  int id = 0;
};

// A handle to a body; stays safe to use after the body is destroyed (the world then ignores it).
struct BodyId {
  std::uint32_t index = UINT32_MAX;
  std::uint32_t generation = 0;
  bool valid() const { return index != UINT32_MAX; }
  friend bool operator==(BodyId a, BodyId b) = default;
};

struct BodyDef {
  BodyType type = BodyType::Static;
  Vec2 position;        // content units
  double rotation = 0;  // degrees, clockwise on screen
  double linearDamping = 0;
  double angularDamping = 0;
  bool fixedRotation = false;
  bool allowSleep = true;  // a body moved only by position must not fall asleep
  BodyTag tag;
};
inline BodyDef defaultBodyDef() {
  return {};
}

// A convex polygon fixture of at most 8 vertices, relative to its body, in content units.
struct FixtureDef {
  std::vector<Vec2> polygon;
  double density = 0;
  double friction = 0.2;
  double bounce = 0;
  std::uint16_t categoryBits = 1;
  std::uint16_t maskBits = 0xFFFF;
  std::int16_t groupIndex = 0;
  bool isSensor = false;
};
inline FixtureDef defaultFixtureDef() {
  return {};
}

// A w x h rectangle centred on (cx, cy), rotated by `rotation` degrees clockwise on screen.
std::vector<Vec2> boxPolygon(double w, double h, double cx = 0, double cy = 0, double rotation = 0);
// A flat list x, y, x, y ... as a polygon, each coordinate multiplied by `scale`.
std::vector<Vec2> flatPolygon(const std::vector<double>& xy, double scale = 1);

enum class ContactPhase { Began, Ended };

struct ContactEvent {
  ContactPhase phase = ContactPhase::Began;
  BodyId a;
  BodyId b;
};

class PhysicsWorld {
 public:
  PhysicsWorld();
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  BodyId createBody(const BodyDef& def);
  // Adds a fixture; returns false (and adds nothing) for a polygon of fewer than 3 or more
  // than 8 vertices or one the engine cannot use (degenerate).
  bool addFixture(BodyId body, const FixtureDef& def);
  void destroyBody(BodyId body);
  bool alive(BodyId body) const;

  const BodyTag& tag(BodyId body) const;  // an empty tag for a dead body
  BodyId bodyAt(std::uint32_t index) const;
  std::size_t bodyCount() const;

  Vec2 position(BodyId body) const;
  double rotation(BodyId body) const;  // degrees
  void setTransform(BodyId body, Vec2 position, double rotation);
  void setRotation(BodyId body, double rotation);
  Vec2 linearVelocity(BodyId body) const;  // content units per second
  void setLinearVelocity(BodyId body, Vec2 velocity);
  double angularVelocity(BodyId body) const;  // degrees per second
  void setAngularVelocity(BodyId body, double degreesPerSecond);
  // An impulse in the engine's units (kilogram metres per second) at the body's centre.
  void applyLinearImpulse(BodyId body, Vec2 impulse);
  void setLinearDamping(BodyId body, double damping);
  void setAngularDamping(BodyId body, double damping);
  void setFixedRotation(BodyId body, bool fixed);
  void setSensor(BodyId body, bool sensor);  // every fixture of the body
  void setAwake(BodyId body, bool awake);
  double mass(BodyId body) const;  // kilograms

  // Runs one step of 1/30 s, then hands every contact that began or ended in it to the
  // handler, in the order the engine reported them. Events of a body destroyed by an earlier
  // handler call are skipped.
  void step();
  void setContactHandler(std::function<void(const ContactEvent&)> handler);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace dh::physics

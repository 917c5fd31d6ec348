/*
 * Runs a Box2D world behind integer handles and converts at the border: content units and degrees
 * outside, metres and radians inside. createBody stores a slot index in the Box2D body, so a
 * contact reported by the engine can be traced back to a handle. Calls that take a handle look it
 * up through Impl::get, where a dead one becomes null; setters then do nothing and getters return
 * zero or an empty tag. step() queues contacts first and calls the handler only after the engine
 * has returned, when bodies may be changed again.
 */
#include "race/engine/physics/physics_world.hpp"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "maths/portable_trig.hpp"

namespace dh::physics {
namespace {

constexpr double kDegPerRad = 180.0 / std::numbers::pi;

b2Vec2 toMetres(Vec2 v) {
  return {static_cast<float>(v.x / kUnitsPerMetre), static_cast<float>(v.y / kUnitsPerMetre)};
}
Vec2 toUnits(const b2Vec2& v) {
  return {v.x * kUnitsPerMetre, v.y * kUnitsPerMetre};
}

// The engine quietly replaces a polygon it cannot use with a 2 x 2 m box, so refuse those
// first: points closer than it welds, or a hull of fewer than three corners or no area.
bool usablePolygon(const b2Vec2* points, int n) {
  std::vector<b2Vec2> kept;
  const float weld = 0.5f * b2_linearSlop;
  for (int i = 0; i < n; ++i) {
    bool unique = true;
    for (const b2Vec2& k : kept) unique = unique && b2DistanceSquared(points[i], k) >= weld * weld;
    if (unique) kept.push_back(points[i]);
  }
  if (kept.size() < 3) return false;
  double area2 = 0;  // twice the area of the convex hull is at least the largest triangle
  for (std::size_t i = 0; i < kept.size(); ++i) {
    for (std::size_t j = i + 1; j < kept.size(); ++j) {
      // Trying every triple is cheap here: 8 points make at most 56 triangles. Points on one line
      // give zero for all of them and are refused.
      for (std::size_t k = j + 1; k < kept.size(); ++k) {
        area2 = std::max(area2, std::abs(static_cast<double>(b2Cross(kept[j] - kept[i], kept[k] - kept[i]))));
      }
    }
  }
  return area2 > 1e-6;
}

}  // namespace

std::vector<Vec2> boxPolygon(double w, double h, double cx, double cy, double rotation) {
  const double r = rotation / kDegPerRad, c = maths::cos(r), s = maths::sin(r);
  std::vector<Vec2> out;
  // The corners are turned about the box's own centre and then shifted to (cx, cy). For a 60 x 30
  // box at 90 degrees, corner (-30, -15) lands at (15, -30) from the centre.
  for (const auto& [x, y] : {std::pair{-w / 2, -h / 2}, {w / 2, -h / 2}, {w / 2, h / 2}, {-w / 2, h / 2}}) {
    out.push_back({cx + x * c - y * s, cy + x * s + y * c});
  }
  return out;
}

std::vector<Vec2> flatPolygon(const std::vector<double>& xy, double scale) {
  std::vector<Vec2> out;
  // An odd number left over at the end is dropped.
  for (std::size_t i = 0; i + 1 < xy.size(); i += 2) out.push_back({xy[i] * scale, xy[i + 1] * scale});
  return out;
}

// Owns the engine's world and the slot table behind BodyId. A slot is reused after its body is
// destroyed, but its generation has grown by then, so an old handle with the same index no longer
// matches. The world keeps this object's address as its listener, so an Impl must stay where it
// was built.
struct PhysicsWorld::Impl : b2ContactListener {
  struct Slot {
    b2Body* body = nullptr;
    std::uint32_t generation = 0;
    BodyTag tag;
  };

  b2World world{b2Vec2(0, 0)};
  std::vector<Slot> slots;
  std::vector<std::uint32_t> freeSlots;
  std::vector<ContactEvent> pending;
  std::function<void(const ContactEvent&)> handler;
  // Gives tag() something to return by reference for a dead body.
  BodyTag noTag;

  Impl() { world.SetContactListener(this); }

  b2Body* get(BodyId id) const {
    // A default BodyId fails the range test, since its index is UINT32_MAX.
    if (id.index >= slots.size() || slots[id.index].generation != id.generation) return nullptr;
    return slots[id.index].body;
  }

  BodyId idOf(b2Fixture* f) const {
    const auto index = static_cast<std::uint32_t>(f->GetBody()->GetUserData().pointer);
    return {index, slots[index].generation};
  }

  // Keeps handles rather than body pointers, because a handler may destroy a body that later
  // events in the list still name.
  void record(b2Contact* contact, ContactPhase phase) {
    pending.push_back({phase, idOf(contact->GetFixtureA()), idOf(contact->GetFixtureB())});
  }
  void BeginContact(b2Contact* contact) override { record(contact, ContactPhase::Began); }
  void EndContact(b2Contact* contact) override { record(contact, ContactPhase::Ended); }
};

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() {
  // destroying the world reports no contacts to a listener that is going away
  impl_->world.SetContactListener(nullptr);
}

BodyId PhysicsWorld::createBody(const BodyDef& def) {
  std::uint32_t index;
  if (!impl_->freeSlots.empty()) {
    index = impl_->freeSlots.back();
    impl_->freeSlots.pop_back();
  } else {
    index = static_cast<std::uint32_t>(impl_->slots.size());
    impl_->slots.emplace_back();
  }
  b2BodyDef bd;
  bd.type = def.type == BodyType::Dynamic ? b2_dynamicBody : b2_staticBody;
  bd.position = toMetres(def.position);
  bd.angle = static_cast<float>(def.rotation / kDegPerRad);
  bd.linearDamping = static_cast<float>(def.linearDamping);
  bd.angularDamping = static_cast<float>(def.angularDamping);
  bd.fixedRotation = def.fixedRotation;
  bd.allowSleep = def.allowSleep;
  bd.userData.pointer = index;
  // Taken only after the table may have grown, since emplace_back can move the slots.
  Impl::Slot& slot = impl_->slots[index];
  slot.body = impl_->world.CreateBody(&bd);
  slot.tag = def.tag;
  return {index, slot.generation};
}

bool PhysicsWorld::addFixture(BodyId id, const FixtureDef& def) {
  b2Body* body = impl_->get(id);
  // The size test must come before the copy below, which fills an array of fixed length.
  if (!body || def.polygon.size() < 3 || def.polygon.size() > b2_maxPolygonVertices) return false;
  b2Vec2 points[b2_maxPolygonVertices];
  for (std::size_t i = 0; i < def.polygon.size(); ++i) points[i] = toMetres(def.polygon[i]);
  if (!usablePolygon(points, static_cast<int>(def.polygon.size()))) return false;
  b2PolygonShape shape;
  shape.Set(points, static_cast<int32>(def.polygon.size()));
  b2FixtureDef fd;
  // A local shape is enough, because Box2D clones it in CreateFixture.
  fd.shape = &shape;
  fd.density = static_cast<float>(def.density);
  fd.friction = static_cast<float>(def.friction);
  fd.restitution = static_cast<float>(def.bounce);
  fd.filter.categoryBits = def.categoryBits;
  fd.filter.maskBits = def.maskBits;
  fd.filter.groupIndex = def.groupIndex;
  fd.isSensor = def.isSensor;
  body->CreateFixture(&fd);
  return true;
}

void PhysicsWorld::destroyBody(BodyId id) {
  b2Body* body = impl_->get(id);
  if (!body) return;
  // Box2D reports the end of touching contacts from inside this call, so the slot must still hold
  // its old generation for idOf. Those events do not reach the handler: they wait in `pending`,
  // which the next step clears.
  impl_->world.DestroyBody(body);
  Impl::Slot& slot = impl_->slots[id.index];
  slot.body = nullptr;
  slot.tag = {};
  ++slot.generation;
  impl_->freeSlots.push_back(id.index);
}

bool PhysicsWorld::alive(BodyId id) const {
  return impl_->get(id) != nullptr;
}

// The reference points into the slot table, so copy the tag before creating or destroying bodies.
const BodyTag& PhysicsWorld::tag(BodyId id) const {
  return impl_->get(id) ? impl_->slots[id.index].tag : impl_->noTag;
}

BodyId PhysicsWorld::bodyAt(std::uint32_t index) const {
  if (index >= impl_->slots.size() || !impl_->slots[index].body) return {};
  return {index, impl_->slots[index].generation};
}

// A slot is either live or on the free list. The count is no upper bound for bodyAt: after index 1
// of three bodies is destroyed it is 2, yet index 2 is still live.
std::size_t PhysicsWorld::bodyCount() const {
  return impl_->slots.size() - impl_->freeSlots.size();
}

// A dead handle reads as (0, 0), which is also a real position; alive() tells them apart.
Vec2 PhysicsWorld::position(BodyId id) const {
  const b2Body* body = impl_->get(id);
  return body ? toUnits(body->GetPosition()) : Vec2{};
}

double PhysicsWorld::rotation(BodyId id) const {
  const b2Body* body = impl_->get(id);
  return body ? body->GetAngle() * kDegPerRad : 0;
}

// Moves the body at once and leaves its velocities as they were.
void PhysicsWorld::setTransform(BodyId id, Vec2 position, double rotation) {
  if (b2Body* body = impl_->get(id))
    body->SetTransform(toMetres(position), static_cast<float>(rotation / kDegPerRad));
}

void PhysicsWorld::setRotation(BodyId id, double rotation) {
  if (b2Body* body = impl_->get(id))
    body->SetTransform(body->GetPosition(), static_cast<float>(rotation / kDegPerRad));
}

Vec2 PhysicsWorld::linearVelocity(BodyId id) const {
  const b2Body* body = impl_->get(id);
  return body ? toUnits(body->GetLinearVelocity()) : Vec2{};
}

void PhysicsWorld::setLinearVelocity(BodyId id, Vec2 v) {
  if (b2Body* body = impl_->get(id)) body->SetLinearVelocity(toMetres(v));
}

double PhysicsWorld::angularVelocity(BodyId id) const {
  const b2Body* body = impl_->get(id);
  return body ? body->GetAngularVelocity() * kDegPerRad : 0;
}

void PhysicsWorld::setAngularVelocity(BodyId id, double degreesPerSecond) {
  if (b2Body* body = impl_->get(id))
    body->SetAngularVelocity(static_cast<float>(degreesPerSecond / kDegPerRad));
}

void PhysicsWorld::applyLinearImpulse(BodyId id, Vec2 impulse) {
  if (b2Body* body = impl_->get(id)) {
    // Unlike velocities, the impulse is not divided by 30: an impulse of 2 on a 1 kg body adds 2
    // m/s, which linearVelocity reports as 60 units per second. `true` wakes a sleeping body.
    body->ApplyLinearImpulseToCenter(b2Vec2(static_cast<float>(impulse.x), static_cast<float>(impulse.y)),
                                     true);
  }
}

void PhysicsWorld::setLinearDamping(BodyId id, double d) {
  if (b2Body* body = impl_->get(id)) body->SetLinearDamping(static_cast<float>(d));
}

void PhysicsWorld::setAngularDamping(BodyId id, double d) {
  if (b2Body* body = impl_->get(id)) body->SetAngularDamping(static_cast<float>(d));
}

void PhysicsWorld::setFixedRotation(BodyId id, bool fixed) {
  if (b2Body* body = impl_->get(id)) body->SetFixedRotation(fixed);
}

// Changes only the fixtures present now; one added later follows its own definition.
void PhysicsWorld::setSensor(BodyId id, bool sensor) {
  if (b2Body* body = impl_->get(id)) {
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) f->SetSensor(sensor);
  }
}

void PhysicsWorld::setAwake(BodyId id, bool awake) {
  if (b2Body* body = impl_->get(id)) body->SetAwake(awake);
}

double PhysicsWorld::mass(BodyId id) const {
  const b2Body* body = impl_->get(id);
  return body ? body->GetMass() : 0;
}

void PhysicsWorld::step() {
  impl_->pending.clear();
  impl_->world.Step(static_cast<float>(kStepSeconds), kVelocityIterations, kPositionIterations);
  // take the list so that a handler that steps again (or adds bodies) cannot disturb it
  std::vector<ContactEvent> events;
  events.swap(impl_->pending);
  if (impl_->handler) {
    for (const ContactEvent& e : events) {
      // Checked just before each call, because the previous call may have destroyed either body.
      if (alive(e.a) && alive(e.b)) impl_->handler(e);
    }
  }
  events.clear();
  // Hands the emptied buffer back for the next step, unless the handler's own calls have recorded
  // contacts meanwhile.
  if (impl_->pending.empty()) impl_->pending.swap(events);  // keep the capacity
}

// Replaces the previous handler; with an empty function, steps still collect contacts but drop
// them.
void PhysicsWorld::setContactHandler(std::function<void(const ContactEvent&)> handler) {
  impl_->handler = std::move(handler);
}

}  // namespace dh::physics

/*
 * Checks the physics world as a game sees it: units, damping, contact events, stale handles,
 * collision filters and the sense of rotation. The tests each build a fresh world, put bodies in
 * it, mostly through one helper, and step it 1/30 s at a time. Contacts come back through a
 * handler set before the stepping begins, and the results are read afterwards by body handle.
 */
#include <gtest/gtest.h>

#include <vector>

#include "race/engine/physics/physics_world.hpp"

namespace ph = dh::physics;

namespace {

// kinds of body as a game would number them
constexpr std::uint16_t kGate = 1, kCar = 2, kWall = 3, kOpponent = 4;

// Makes a body with a single fixture of w by h units and returns its handle. The density is 1 and
// 900 square units make a square metre, so a dynamic 20 x 20 box weighs 400 / 900 = 0.44 kg. A
// refused fixture fails the running test, but the handle is still returned.
ph::BodyId box(ph::PhysicsWorld& world, ph::BodyType type, ph::Vec2 at, double w, double h,
               bool sensor = false, std::uint16_t kind = 0) {
  ph::BodyDef def = ph::defaultBodyDef();
  def.type = type;
  def.position = at;
  def.tag.kind = kind;
  const ph::BodyId id = world.createBody(def);
  ph::FixtureDef fd = ph::defaultFixtureDef();
  fd.polygon = ph::boxPolygon(w, h);
  fd.density = 1;
  fd.isSensor = sensor;
  EXPECT_TRUE(world.addFixture(id, fd));
  return id;
}

}  // namespace

TEST(PhysicsWorld, ThirtyUnitsMakeAMetreAndImpulsesAreInEngineUnits) {
  ph::PhysicsWorld world;
  // 30 x 30 units is one square metre: at density 1 it weighs one kilogram
  const ph::BodyId body = box(world, ph::BodyType::Dynamic, {100, 100}, 30, 30);
  EXPECT_NEAR(world.mass(body), 1.0, 1e-4);
  world.applyLinearImpulse(body, {1, 0});  // 1 kg m/s on 1 kg: 1 m/s = 30 units/s
  EXPECT_NEAR(world.linearVelocity(body).x, 30, 1e-3);
  world.step();
  EXPECT_NEAR(world.position(body).x, 101, 1e-3);  // 1/30 s at 30 units/s
  EXPECT_NEAR(world.position(body).y, 100, 1e-3);
}

TEST(PhysicsWorld, LinearDampingSlowsByOneOverOnePlusDampingTimesStep) {
  ph::PhysicsWorld world;
  const ph::BodyId body = box(world, ph::BodyType::Dynamic, {0, 0}, 30, 30);
  world.setLinearDamping(body, 1);
  world.setLinearVelocity(body, {60, 0});
  world.step();
  // One step of 1/30 s at damping 1 divides the speed: 60 / 1.0333 = 58.06. Taking off a thirtieth
  // instead would give 58, which the tolerance rejects.
  EXPECT_NEAR(world.linearVelocity(body).x, 60 / (1 + 1.0 / 30), 1e-3);
}

TEST(PhysicsWorld, SensorsReportBothPhasesAfterTheStepAndNeverSlowABody) {
  ph::PhysicsWorld world;
  const ph::BodyId gate = box(world, ph::BodyType::Static, {50, 0}, 4, 300, true, kGate);
  const ph::BodyId car = box(world, ph::BodyType::Dynamic, {0, 0}, 16, 26, false, kCar);
  // 10 units a step: 20 steps carry the car 200 units, right through the gate at x 50, so both
  // phases have time to occur.
  world.setLinearVelocity(car, {300, 0});
  std::vector<ph::ContactPhase> phases;
  bool stepping = false;
  world.setContactHandler([&](const ph::ContactEvent& e) {
    EXPECT_FALSE(stepping);
    // Which body comes as a and which as b is not fixed, so both orders are accepted.
    const bool carFirst = e.a == car;
    EXPECT_TRUE(carFirst ? e.b == gate : (e.a == gate && e.b == car));
    EXPECT_EQ(world.tag(gate).kind, kGate);
    phases.push_back(e.phase);
  });
  for (int i = 0; i < 20; ++i) world.step();
  ASSERT_EQ(phases.size(), 2u);
  EXPECT_EQ(phases[0], ph::ContactPhase::Began);
  EXPECT_EQ(phases[1], ph::ContactPhase::Ended);
  EXPECT_NEAR(world.linearVelocity(car).x, 300, 1e-3);
  EXPECT_NEAR(world.position(car).y, 0, 1e-6);
}

TEST(PhysicsWorld, HandlersMayChangeAndDestroyBodies) {
  ph::PhysicsWorld world;
  const ph::BodyId wall = box(world, ph::BodyType::Static, {40, 0}, 10, 100, false, kWall);
  const ph::BodyId a = box(world, ph::BodyType::Dynamic, {0, 0}, 20, 20, false, kOpponent);
  const ph::BodyId b = box(world, ph::BodyType::Dynamic, {0, 60}, 20, 20, false, kOpponent);
  world.setLinearVelocity(a, {200, 0});
  int calls = 0;
  world.setContactHandler([&](const ph::ContactEvent& e) {
    ++calls;
    if (e.phase == ph::ContactPhase::Began) {
      // a car that hits the wall becomes a sensor and drives through; b is removed
      const ph::BodyId car = e.a == wall ? e.b : e.a;
      world.setSensor(car, true);
      // The wall may already have taken the car's speed in the step being reported, so the speed
      // is given again.
      world.setLinearVelocity(car, {200, 0});
      world.destroyBody(b);
    }
  });
  for (int i = 0; i < 30; ++i) world.step();
  EXPECT_GE(calls, 1);
  EXPECT_GT(world.position(a).x, 60);  // passed through the wall once it became a sensor
  EXPECT_FALSE(world.alive(b));
  // A dead handle reads as kind 0, which none of the kinds above uses.
  EXPECT_EQ(world.tag(b).kind, 0);
  // the slot of b is reused with a new generation; the old handle stays dead
  const ph::BodyId c = box(world, ph::BodyType::Dynamic, {500, 500}, 10, 10);
  EXPECT_EQ(c.index, b.index);
  EXPECT_FALSE(world.alive(b));
  EXPECT_TRUE(world.alive(c));
  world.applyLinearImpulse(b, {100, 0});  // ignored, not a crash
  // Had the old handle reached the reused slot, c would be moving now.
  EXPECT_EQ(world.linearVelocity(c).x, 0);
}

TEST(PhysicsWorld, FiltersAndBadPolygons) {
  ph::PhysicsWorld world;
  ph::BodyDef def = ph::defaultBodyDef();
  def.type = ph::BodyType::Dynamic;
  const ph::BodyId body = world.createBody(def);
  ph::FixtureDef fd = ph::defaultFixtureDef();
  fd.polygon = {{0, 0}, {1, 0}};
  EXPECT_FALSE(world.addFixture(body, fd));
  fd.polygon = {{0, 0}, {1, 0}, {2, 0}};  // collinear
  EXPECT_FALSE(world.addFixture(body, fd));
  // nine points, one more than Box2D's default limit of eight, and all equal besides
  fd.polygon = std::vector<ph::Vec2>(9, {0, 0});
  EXPECT_FALSE(world.addFixture(body, fd));

  // a mask without the other's category: the bodies pass through without a contact
  const ph::BodyId wall = world.createBody(ph::defaultBodyDef());
  ph::FixtureDef wallFix = ph::defaultFixtureDef();
  wallFix.polygon = ph::boxPolygon(10, 100, 40, 0);
  wallFix.categoryBits = 2;
  ASSERT_TRUE(world.addFixture(wall, wallFix));
  ph::FixtureDef carFix = ph::defaultFixtureDef();
  carFix.polygon = ph::boxPolygon(20, 20);
  carFix.density = 1;
  // 1 & 2 is 0, and a refusal by one side is enough: the wall's own mask stays at its default.
  carFix.maskBits = 1;
  ASSERT_TRUE(world.addFixture(body, carFix));
  world.setLinearVelocity(body, {300, 0});
  int contacts = 0;
  world.setContactHandler([&](const ph::ContactEvent&) { ++contacts; });
  for (int i = 0; i < 20; ++i) world.step();
  EXPECT_EQ(contacts, 0);
  EXPECT_GT(world.position(body).x, 150);
}

TEST(PhysicsWorld, RotationIsInDegreesClockwiseOnScreen) {
  ph::PhysicsWorld world;
  const ph::BodyId body = box(world, ph::BodyType::Dynamic, {0, 0}, 10, 10);
  world.setRotation(body, 90);
  EXPECT_NEAR(world.rotation(body), 90, 1e-4);
  // a box 40 long on x, rotated 90 clockwise, stands along y
  const auto p = ph::boxPolygon(40, 4, 0, 0, 90);
  // Points 0 and 1 are the ends of a long edge, so their distance of 40 moves from x to y.
  EXPECT_NEAR(std::abs(p[0].y - p[1].y), 40, 1e-9);
  EXPECT_NEAR(std::abs(p[0].x - p[1].x), 0, 1e-9);
}

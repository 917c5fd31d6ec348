/*
 * Creates the display objects of a race and keeps them in step with its bodies. The constructor
 * makes them from the bottom layer to the top, since a later object is drawn above an earlier one,
 * and notes where each car starts. After that sync() copies positions to the sprites, moves the
 * map dots by the distance covered since the previous call, and shifts the world group against the
 * player's car. Dots and last positions share one index: 0 is the player, i + 1 is opponent i.
 */
#include "race/race_view.hpp"

#include <cmath>
#include <numbers>
#include <string>

#include "platform/display/stage.hpp"
#include "race/data/track_data.hpp"
#include "race/race_layout.hpp"

namespace dh::race {
namespace {

constexpr float kGrassX[] = {-248, 252, 752, 1252, 1752, 2252};

}  // namespace

std::string trackArtPart(int track) {
  return "images/track" + std::to_string(track);
}

std::string carSheet(int carIndex, const CarClass& carClass) {
  return "images/car" + std::to_string(carIndex) + std::string(carClass.code) + ".png";
}

void CarSprite::show(const char* sequence) {
  // A CarSprite made without a sprite ignores the call.
  if (!sprite_) return;
  sprite_->setSequence(sequence);
  sprite_->play();
}

// The 100 ms are for a whole run, so a run of three frames shows each for about 33 ms.
std::vector<SpriteSequence> CarSprite::sequences() {
  constexpr double kRunMs = 100;
  return {{"driving", 1, 1, kRunMs, 1, {1}},
          {"driving2", 1, 3, kRunMs, 1, {6, 5, 1}},
          {"turnleft", 1, 3, kRunMs, 1, {5, 6, 7}}};
}

CameraSetting cameraSetting(int camera) {
  if (camera == 1) return {1, 0, 0};
  // the far camera shows the car at (240, 120), above the middle so more of the track ahead
  // is seen: the camera group sits at (120, 40), and the car's point (240, 160) of it lands
  // at 120 + 0.5 x 240 = 240, 40 + 0.5 x 160 = 120
  if (camera == 3) return {0.5f, 120, 40};
  // Camera 2, and any number other than 1 and 3. The offsets are 60 and about 38.1, so the car's
  // point (240, 160) lands at 60 + 0.75 x 240 = 240 and 38.1 + 0.75 x 160 = about 158, close to
  // the middle.
  return {0.75f, 480 * 0.75f / 6, static_cast<float>(320 * 0.75 / 6.3)};
}

RaceView::RaceView(Stage& stage, Transitions& transitions, Group& camera, Group& hud, const RaceWorld& race,
                   const std::function<int(int, int)>& random)
    : stage_(stage), transitions_(transitions), camera_(camera) {
  const int track = race.track();
  const std::string folder = trackArtPart(track) + "/";
  world_ = stage.newGroup(camera);
  world_->name = "world";
  // 16 grass tiles around the world, overlapping it and each other by 2 units
  const std::string grass = folder + "grass.jpg";
  for (float x : kGrassX) stage.newImage(*world_, grass, 500, 500, x, -248);
  for (float y : {250.0f, 750.0f}) stage.newImage(*world_, grass, 500, 500, -248, y);
  for (float y : {250.0f, 750.0f}) stage.newImage(*world_, grass, 500, 500, 2248, y);
  for (float x : kGrassX) stage.newImage(*world_, grass, 500, 500, x, 1248);
  // Two rows of four tiles: i = 6 gives column 1 and row 1, so its centre is (750, 750).
  for (int i = 1; i <= 8; ++i) {
    stage.newImage(*world_, folder + "track_0" + std::to_string(i) + ".jpg", 500, 500,
                   static_cast<float>(250 + 500 * ((i - 1) % 4)),
                   static_cast<float>(250 + 500 * ((i - 1) / 4)));
  }
  const trackdata::SensorRect line = trackdata::startFinishRect(track);
  Image* marker = stage.newImage(*world_, "images/startfinish.png", 15, 250, static_cast<float>(line.x),
                                 static_cast<float>(line.y));
  marker->alpha = 0.2f;

  // A fixed pool of particles, invisible until emitDirt() uses them. Made before the cars, they
  // lie beneath them; their sizes are drawn once and kept.
  for (int i = 0; i < 50; ++i) {
    Rect* r = stage.newRect(*world_, 0, 0, static_cast<float>(random(1, 5)), static_cast<float>(random(1, 5)),
                            colors::black);
    r->alpha = 0;
    dirt_.push_back(r);
  }

  const auto makeCar = [&](const CarBody& car, bool isPlayer) {
    const CarClass& cls = *car.carClass;
    Sprite* s = stage.newSprite(*world_, carSheet(car.carIndex, cls), 150, 210, 7, CarSprite::sequences());
    s->setScale(static_cast<float>(cls.spriteScale));
    const auto at = race.position(car);
    s->x = static_cast<float>(at.x);
    s->y = static_cast<float>(at.y);
    s->rotation = static_cast<float>(race.heading(car));
    s->name = isPlayer ? "myCar" : "opCar";
    return CarSprite(s);
  };
  // the opponents drive above the player's car; a ghost runs beneath it
  const bool ghost = race.ghostField();
  const auto makeOpponents = [&] {
    for (const OpponentCar& op : race.opponents()) {
      opponents_.push_back(makeCar(op, false));
      opponents_.back().show("driving");
    }
  };
  if (ghost) makeOpponents();
  player_ = makeCar(race.player(), true);
  player_.show("driving");
  if (!ghost) makeOpponents();

  // the mini-map: a 1 : 20 picture of the world, one dot per car at its start
  namespace L = layout;
  stage.newImage(hud, folder + "map.png", L::kMap.width, L::kMap.height, L::kMapCentre.x, L::kMapCentre.y);
  // A car at (1000, 500) in the world gets its dot 50 to the right of the map's corner and 25
  // below it.
  const auto dot = [&](const CarBody& car, float size) {
    const auto at = race.position(car);
    return stage.newImage(hud, "images/dot" + std::to_string(car.carIndex) + ".png", size, size,
                          static_cast<float>(L::kMapCorner.x + at.x / L::kMapScale),
                          static_cast<float>(L::kMapCorner.y + at.y / L::kMapScale));
  };
  dots_.resize(race.opponents().size() + 1);
  for (std::size_t i = 0; i < race.opponents().size(); ++i)
    dots_[i + 1] = dot(race.opponents()[i], L::kOpponentDot);
  // Made last so that the player's dot lies above the others, although it has index 0.
  dots_[0] = dot(race.player(), L::kPlayerDot);

  playerStart_ = race.position(race.player());
  // These must be the positions the dots were just placed from, or the first sync() would shift
  // the dots by the difference.
  lastPos_.push_back(playerStart_);
  for (const OpponentCar& op : race.opponents()) lastPos_.push_back(race.position(op));
  // A car starting at (1000, 700) puts the world at (-760, -540), which brings the car to (240,
  // 160) of the camera group.
  world_->x = static_cast<float>(L::kScreenCentre.x - playerStart_.x);
  world_->y = static_cast<float>(L::kScreenCentre.y - playerStart_.y);
}

void RaceView::applyCamera(int camera) {
  const CameraSetting c = cameraSetting(camera);
  camera_.setScale(c.zoom);
  camera_.x = c.offsetX;
  camera_.y = c.offsetY;
}

void RaceView::sync(const RaceWorld& race) {
  const auto place = [&](CarSprite& sprite, const CarBody& car, std::size_t index, double heading) {
    const auto at = race.position(car);
    sprite.sprite()->x = static_cast<float>(at.x);
    sprite.sprite()->y = static_cast<float>(at.y);
    sprite.sprite()->rotation = static_cast<float>(heading);
    // the dots move by each car's own displacement, a twentieth of it
    dots_[index]->x += static_cast<float>((at.x - lastPos_[index].x) / layout::kMapScale);
    dots_[index]->y += static_cast<float>((at.y - lastPos_[index].y) / layout::kMapScale);
    lastPos_[index] = at;
  };
  // Has to run before the world is moved below: place() leaves the player's new position in
  // lastPos_[0], from which the world's offset is taken.
  place(player_, race.player(), 0, race.heading(race.player()));
  for (std::size_t i = 0; i < race.opponents().size(); ++i) {
    const OpponentCar& op = race.opponents()[i];
    // An opponent is drawn at its own heading field, which steering or placeGhost() sets.
    place(opponents_[i], op, i + 1, op.heading);
  }
  // the world slides under the car, which stays at the screen's centre of the camera group
  world_->x = static_cast<float>(layout::kScreenCentre.x - lastPos_[0].x);
  world_->y = static_cast<float>(layout::kScreenCentre.y - lastPos_[0].y);
}

void RaceView::emitDirt(const RaceWorld& race, const std::function<int(int, int)>& random) {
  // The pool is used in a ring, so the particle taken is the one thrown longest ago.
  Rect* r = dirt_[nextDirt_];
  nextDirt_ = (nextDirt_ + 1) % dirt_.size();
  // The particle may still be flying from its last throw; the old transition would go on changing
  // the same values as the new one.
  transitions_.cancelAll(*r);
  const auto at = race.position(race.player());
  const double h = race.heading(race.player()) * std::numbers::pi / 180;
  r->x = static_cast<float>(at.x);
  r->y = static_cast<float>(at.y);
  // A finished throw leaves the particle transparent and enlarged, so both values are set back
  // here.
  r->alpha = 0.4f;
  r->setScale(0.7f);
  // thrown to the car's right-hand side: the outside of a left turn
  TransitionTarget thrown;
  // Heading 0 points up the screen and its right-hand side is (1, 0), so the dirt goes 50 units
  // towards +x; at heading 270 the car points left and the dirt goes 50 units up.
  thrown.x = static_cast<float>(at.x + 50 * std::cos(h));
  thrown.y = static_cast<float>(at.y + 50 * std::sin(h));
  thrown.alpha = 0.0f;
  thrown.xScale = 1.2f;
  thrown.yScale = 1.2f;
  thrown.rotation = static_cast<float>(random(-900, 900));
  TransitionParams halfSecond;
  halfSecond.timeMs = 500;
  transitions_.to(*r, thrown, halfSecond);
}

}  // namespace dh::race

#include "server/verify/car_limits.hpp"

#include <algorithm>
#include <cmath>

#include "race/data/game_counts.hpp"
#include "race/rules/driving_model.hpp"
#include "race/rules/world_scale.hpp"

namespace dh::server {
namespace {

// Area of the car's outline in square metres, the engine's unit of mass with the density.
double areaInSquareMetres(const std::array<race::CarPoint, 4>& outline) {
  double twice = 0;
  for (std::size_t i = 0; i < outline.size(); ++i) {
    const auto& a = outline[i];
    const auto& b = outline[(i + 1) % outline.size()];
    twice += a.x * b.y - b.x * a.y;
  }
  return std::abs(twice) / 2 / (race::kUnitsPerMetre * race::kUnitsPerMetre);
}

}  // namespace

CarLimits carLimits(int carType) {
  const race::CarClass& carClass = race::carClassByIndex(carType);
  constexpr int kBestCar = kCarsPerClass;
  constexpr int kBestUpgrade = 10;
  const double push = race::playerHandling(kBestCar, kBestUpgrade) *
                      (carClass.power + race::playerSpeed(kBestCar, kBestUpgrade));
  const double mass = race::kCarDensity * areaInSquareMetres(carClass.polygon);
  CarLimits limits;
  limits.kick = push / mass * race::kUnitsPerMetre;
  limits.straightKick = limits.kick / race::playerHandling(kBestCar, kBestUpgrade);
  limits.keep = 1 / (1 + race::kStepSeconds * race::kCarLinearDamping);
  limits.topSpeed = limits.kick * limits.keep / (1 - limits.keep);
  limits.turn = race::kMaxTurnRate;
  for (const race::CarPoint& p : carClass.polygon) {
    limits.halfWidth = std::max(limits.halfWidth, std::abs(p.x));
    limits.halfLength = std::max(limits.halfLength, std::abs(p.y));
  }
  return limits;
}

}  // namespace dh::server

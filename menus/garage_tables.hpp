#pragma once
// The garage's data: what each car costs to unlock, and where the car selection places its
// pieces. The speed and handling ratings are the race's own (race/rules/car_classes.hpp).
#include <array>

#include "race/data/game_counts.hpp"
#include "race/rules/car_classes.hpp"

namespace dh::garage {

inline constexpr int kCars = dh::kCarsPerClass;
inline constexpr int kGarageClass = 4;  // the garage offers the sprint cars only

// Base price of car index 1 to 12; each class above the first adds car index x 3,000.
inline constexpr std::array<double, kCars> kBasePrice{0,     0,     5000,  9000,  15000, 22000,
                                                      35000, 43000, 55000, 65000, 80000, 95000};
inline constexpr double kClassSurchargePerCar = 3000;

constexpr double carPrice(int classIndex, int car) {
  return kBasePrice[static_cast<size_t>(car - 1)] + (classIndex - 1) * car * kClassSurchargePerCar;
}
static_assert(carPrice(4, 3) == 5000 + 3 * 3 * 3000);
static_assert(carPrice(1, 12) == 95000 && carPrice(4, 1) == 9000, "class 4 adds 3,000 per car index");

// The car stage, centred on the screen, with the car in its left half and the ratings in
// its right half.
inline constexpr float kStageX = 240, kStageY = 160;
inline constexpr float kStageWidth = 210, kStageHeight = 140;
inline constexpr float kCarX = kStageX - 52, kCarY = kStageY + 4;
inline constexpr float kCarPictureWidth = 150, kCarPictureHeight = 90, kCarPictureScale = 0.6f;
inline constexpr float kRatingsX = kStageX + 52, kRatingsY = kStageY;
// The label picture leaves a bar's room under each word.
inline constexpr float kSpeedBarY = kRatingsY - 50 + 34, kHandlingBarY = kRatingsY - 50 + 78;
inline constexpr float kPriceY = 247;
inline constexpr float kArrowInset = 38;  // arrow centres from the screen edges
inline constexpr float kOffScreen = 1000;

// A rating bar: a black frame, a white well inside and a red fill of rating / 2.
inline constexpr float kBarFrameWidth = 53, kBarFrameHeight = 18;
inline constexpr float kBarWellWidth = 51, kBarWellHeight = 16;
inline constexpr float kBarFillHeight = 14;
inline constexpr float kBarFillPerPoint = 0.5f;
static_assert(race::kCarRatings[11].speed * kBarFillPerPoint < kBarWellWidth,
              "the best car still fits the well");

}  // namespace dh::garage

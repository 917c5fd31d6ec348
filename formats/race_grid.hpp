#pragma once
// The computer drivers of a race as a best lap's submission names them (protocol::submitlap::
// kGrid): in the order the race made them, each "CAR:SLOT:ENGINE:TYRE", joined by ",".
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace dh::format {

inline constexpr int kGridOpponents = 3;

struct GridCar {
  int car = 1;
  int slot = 1;
  int engineUpgrade = 0;
  int tyreUpgrade = 0;
  friend bool operator==(const GridCar&, const GridCar&) = default;
};
using GridCars = std::array<GridCar, kGridOpponents>;

std::string formatGrid(const GridCars& cars);
// Strict: exactly three entries of four plain whole numbers (no sign, no leading zero); the
// values' ranges are the caller's to check.
std::optional<GridCars> parseGrid(std::string_view text);

}  // namespace dh::format

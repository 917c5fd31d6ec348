/*
 * Writes the three computer drivers as text and reads them back. The reader moves one position
 * through the text: plainWhole leaves it just past each number, so every separator is checked
 * exactly where the number before it stopped.
 */
#include "formats/race_grid.hpp"

namespace dh::format {
namespace {

// A plain whole number of at most four digits, and where it ended.
std::optional<int> plainWhole(std::string_view text, std::size_t& at) {
  const std::size_t start = at;
  int value = 0;
  while (at < text.size() && text[at] >= '0' && text[at] <= '9' && at - start < 4)
    value = value * 10 + (text[at++] - '0');
  // "0" passes, but an empty number or "07" is refused. A fifth digit stays unread and then fails
  // as a wrong separator or as leftover text.
  if (at == start || (text[start] == '0' && at - start > 1)) return std::nullopt;
  return value;
}

}  // namespace

std::string formatGrid(const GridCars& cars) {
  std::string text;
  for (const GridCar& c : cars) {
    if (!text.empty()) text += ',';
    text += std::to_string(c.car) + ':' + std::to_string(c.slot) + ':' + std::to_string(c.engineUpgrade) +
            ':' + std::to_string(c.tyreUpgrade);
  }
  return text;
}

std::optional<GridCars> parseGrid(std::string_view text) {
  GridCars cars;
  std::size_t at = 0;
  for (std::size_t i = 0; i < cars.size(); ++i) {
    if (i > 0 && (at >= text.size() || text[at++] != ',')) return std::nullopt;
    int* values[] = {&cars[i].car, &cars[i].slot, &cars[i].engineUpgrade, &cars[i].tyreUpgrade};
    for (std::size_t v = 0; v < std::size(values); ++v) {
      if (v > 0 && (at >= text.size() || text[at++] != ':')) return std::nullopt;
      const auto value = plainWhole(text, at);
      if (!value) return std::nullopt;
      *values[v] = *value;
    }
  }
  // Text after the third entry, even a lone ",", refuses the whole grid.
  if (at != text.size()) return std::nullopt;
  return cars;
}

}  // namespace dh::format

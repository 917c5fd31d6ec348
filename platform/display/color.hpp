#pragma once

namespace dh {

// Colour components 0..1, as the display objects take them.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
};

namespace colors {
inline constexpr Color white{1, 1, 1, 1};
inline constexpr Color black{0, 0, 0, 1};
}  // namespace colors

}  // namespace dh

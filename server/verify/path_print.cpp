/*
 * Packs a replay's crossings into a byte string and compares two such strings. Both directions
 * share one layout, triples of native floats, so printOf and decode have to change together.
 */
#include "server/verify/path_print.hpp"

#include <cmath>
#include <cstring>
#include <vector>

namespace dh::server {
namespace {

// Three floats a crossing: frames since the first crossing, x, y.
constexpr std::size_t kCrossingBytes = 3 * sizeof(float);

std::vector<float> decode(std::string_view bytes) {
  std::vector<float> values(bytes.size() / sizeof(float));
  // Copied rather than cast, since the view's bytes need not be aligned for float.
  std::memcpy(values.data(), bytes.data(), values.size() * sizeof(float));
  return values;
}

// Root mean square of a - b over every third value from `first`, after their mean difference.
double spreadAfterShift(const std::vector<float>& a, const std::vector<float>& b, std::size_t first) {
  // A constant offset cancels out: differences 5, 5 and 8 have mean 6 and give sqrt(6 / 3), about
  // 1.41.
  double mean = 0, square = 0;
  std::size_t n = 0;
  for (std::size_t i = first; i < a.size(); i += 3, ++n) mean += a[i] - b[i];
  mean /= static_cast<double>(n);
  for (std::size_t i = first; i < a.size(); i += 3) square += std::pow(a[i] - b[i] - mean, 2);
  return std::sqrt(square / static_cast<double>(n));
}

}  // namespace

PathPrint printOf(const PathReplay& replay) {
  PathPrint print;
  // front() and back() below need at least one crossing.
  if (replay.crossings.empty()) return print;
  const double first = replay.crossings.front().frame;
  print.key = std::llround(replay.crossings.back().frame - first);
  print.bytes.resize(replay.crossings.size() * kCrossingBytes);
  char* out = print.bytes.data();
  for (const Crossing& c : replay.crossings) {
    const float values[3] = {static_cast<float>(c.frame - first), static_cast<float>(c.x),
                             static_cast<float>(c.y)};
    std::memcpy(out, values, sizeof values);
    out += sizeof values;
  }
  return print;
}

bool samePath(std::string_view a, std::string_view b) {
  // Equal, non-empty sizes in whole triples keep the loops inside both vectors and n above zero.
  if (a.empty() || a.size() != b.size() || a.size() % kCrossingBytes != 0) return false;
  const std::vector<float> first = decode(a), second = decode(b);
  // Each axis loses its own mean; spreads of 2 and 2 then join to 2.83, within kSamePlace.
  const double place = std::hypot(spreadAfterShift(first, second, 1), spreadAfterShift(first, second, 2));
  return spreadAfterShift(first, second, 0) <= kSameTime && place <= kSamePlace;
}

}  // namespace dh::server

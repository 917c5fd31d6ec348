#pragma once
// A fingerprint of everything the display tree would draw: the stage takes one each frame and
// the window draws again only when it differs from the one it presented last. The display
// objects' fields are plain members that scenes set directly, so a flag raised on each write
// would have to be raised by hand at every assignment; a fingerprint of what drawing reads
// cannot miss a change, whoever made it.
#include <cstdint>
#include <cstring>
#include <functional>
#include <string_view>

namespace dh {

class DrawState {
 public:
  void add(uint64_t word) {
    // One multiply and shift per value: cheap enough to run over the whole tree every frame.
    hash_ = (hash_ ^ word) * kMultiplier;
    hash_ ^= hash_ >> 29;
  }
  void add(float v) {
    if (v == 0) v = 0;  // -0 draws as 0
    uint32_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    add(static_cast<uint64_t>(bits));
  }
  void add(int v) { add(static_cast<uint64_t>(static_cast<uint32_t>(v))); }
  void add(bool v) { add(static_cast<uint64_t>(v)); }
  void add(std::string_view s) { add(static_cast<uint64_t>(std::hash<std::string_view>{}(s))); }
  uint64_t value() const { return hash_; }

 private:
  static constexpr uint64_t kMultiplier = 0x9e3779b97f4a7c15ull;
  uint64_t hash_ = 0x243f6a8885a308d3ull;
};

}  // namespace dh

#pragma once
// The names of the ten speedways, as their pictures ("images/speedway" + n) show them.
#include <array>
#include <string_view>

namespace dh {

inline constexpr std::array<std::string_view, 10> kTrackNames{
    "Ashford",    "Briar Ridge", "Copper Hill", "Dunmore",  "Elmstead",
    "Fox Hollow", "Granite",     "Harlow",      "Ironvale", "Junction",
};

// The name of track 1 to 10.
inline std::string_view trackName(int track) {
  return track >= 1 && track <= 10 ? kTrackNames[static_cast<size_t>(track - 1)] : std::string_view{};
}

}  // namespace dh

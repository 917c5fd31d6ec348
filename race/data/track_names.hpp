#pragma once
// The names of the speedways, as their pictures ("images/speedway" + n) show them.
#include <array>
#include <string_view>

#include "race/data/game_counts.hpp"

namespace dh {

inline constexpr auto kTrackNames = std::to_array<std::string_view>({
    "Ashford",
    "Briar Ridge",
    "Copper Hill",
    "Dunmore",
    "Elmstead",
    "Fox Hollow",
    "Granite",
    "Harlow",
    "Ironvale",
    "Junction",
});
static_assert(kTrackNames.size() == kTracks,
              "kTracks (race/data/game_counts.hpp) and the names in race/data/track_names.hpp differ");

// The name of track 1 to kTracks.
inline std::string_view trackName(int track) {
  return track >= 1 && track <= kTracks ? kTrackNames[static_cast<size_t>(track - 1)] : std::string_view{};
}

}  // namespace dh

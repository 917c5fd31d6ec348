#pragma once
// Layout of the race list "downloadrace": the track chooser along the top.
#include "platform/display/node.hpp"

namespace dh::online::race_list_layout {

inline constexpr Point kPreviousTrack{66, 26};
inline constexpr Point kTrackPicture{162, 26};
inline constexpr Point kTrackName{236, 26};
inline constexpr Point kNextTrack{336, 26};

}  // namespace dh::online::race_list_layout

#pragma once
// Layout of the online hub "multi".
#include "platform/display/node.hpp"

namespace dh::online::hub_layout {

inline constexpr Point kStrip{240, 118};
inline constexpr Point kDownload{120, 157};
inline constexpr Point kSearch{360, 157};
inline constexpr Point kCreate{120, 215};
inline constexpr Point kUpdate{360, 215};
inline constexpr Point kSelectCar{350, 280};
inline constexpr Point kBack{120, 280};
// The player's name just under the Update button, and the online car beside Select car.
inline constexpr Point kUserName{353, 246};
inline constexpr float kUserNameWidth = 250;  // wide enough for the longest default name
inline constexpr Point kCar{457, 280};

}  // namespace dh::online::hub_layout

#pragma once
// Layout of the search list "searchrace": the name field and the Search button along the top.
#include "platform/display/node.hpp"

namespace dh::online::search_layout {

inline constexpr Point kField{110, 26};
inline constexpr float kFieldWidth = 200, kFieldHeight = 40, kFieldTextSize = 17;
inline constexpr Point kSearch{282, 26};

}  // namespace dh::online::search_layout

#pragma once
// The split rule every reply of the race service is read with: the pieces between separators,
// in order; an empty piece before a separator at the very start is dropped; a separator at the
// very end adds no empty piece; an empty piece between two separators stays; an empty text gives
// no pieces.
#include <string>
#include <string_view>
#include <vector>

namespace dh::format {

std::vector<std::string> splitit(std::string_view text, char separator);

// The same pieces as views into `text` (no copies), for the hot paths of the service.
std::vector<std::string_view> splitViews(std::string_view text, char separator);

}  // namespace dh::format

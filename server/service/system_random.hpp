#pragma once
// Whole numbers from the system's random source (getrandom), for what must not be guessed:
// identities and default names.
#include <cstdint>

namespace dh::server {

// A number from 0 to `span` - 1, every one equally likely. `span` is above 0.
std::uint64_t systemRandomBelow(std::uint64_t span);

}  // namespace dh::server

// The icons of the installable browser game (its web app manifest): a dirt oval seen from
// above with a car sliding through its bend and the game's initial: a rounded square shown as
// it is, and a full-bleed square a phone may cut to any shape (the picture inside the middle 80 %).
#pragma once

#include <filesystem>

namespace dh::assets {

// Writes OUT_DIR/app-icons/icon-{192,512}.png and icon-maskable-{192,512}.png; false and a
// message on failure.
bool writeAppIcons(const std::filesystem::path& root);

}  // namespace dh::assets
